/*
 * Renders 64 x 32 scenes through OpenGL and checks single pixels on both sides of the edges where
 * a feature should start or stop: blending, stencil and rectangle clipping, render textures,
 * partial texture updates, custom shaders and screenshots. Most tests fill scene_, call capture()
 * and compare pixels; the shader error test draws nothing, and the screenshot test goes through a
 * PNG file instead.
 */
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/gl/GLFixture.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace engine {
namespace {

class GLRenderBackendTest : public GLFixture {
protected:
    void SetUp() override {
        GLFixture::SetUp();
        useDesignSize(64, 32);
        scene_ = Scene::create();
    }

    // The picture has the design size, so one scene unit is one pixel. Its rows count from the top
    // while node positions count from the bottom: a node at height 16 to 32 shows in rows 0 to 15.
    Image capture() {
        std::optional<Image> image = Screenshot::captureScene(*scene_, 64, 32);
        EXPECT_TRUE(image.has_value());
        return image ? *image : Image(1, 1, {0, 0, 0, 0});
    }

    // Left half opaque white, right half fully transparent.
    static Texture2D* halfOpaqueTexture() {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                const std::uint8_t alpha = x < 32 ? 255 : 0;
                pixels.insert(pixels.end(), {255, 255, 255, alpha});
            }
        }
        return Texture2D::create(Image::fromStraightAlpha(64, 32, std::move(pixels)));
    }

    RefPtr<Scene> scene_;
};

TEST_F(GLRenderBackendTest, DrawsColourLayersAndBlendsPremultipliedAlpha) {
    scene_->addChild(LayerColor::create({0, 0, 255, 255}, 64, 32));
    scene_->addChild(LayerColor::create({255, 0, 0, 128}, 32, 32));
    const Image image = capture();
    const Color4B blended = pixelAt(image, 10, 10);
    // Red at alpha 128 / 255 = 0.502 over opaque blue gives red 255 * 0.502 = 128 and blue 255 *
    // 0.498 = 127. If the colour were not multiplied by its alpha before a premultiplied blend,
    // red would come out at 255.
    EXPECT_NEAR(blended.r, 128, 2);
    EXPECT_NEAR(blended.b, 127, 2);
    EXPECT_EQ(pixelAt(image, 50, 10), (Color4B{0, 0, 255, 255}));
}

TEST_F(GLRenderBackendTest, ClippingWithAlphaThresholdKeepsOnlyTheOpaqueStencilPart) {
    for (const bool inverted : {false, true}) {
        scene_->removeAllChildren();
        Sprite* stencil = Sprite::createWithTexture(halfOpaqueTexture());
        stencil->setPosition(32, 16);
        ClippingNode* clip = ClippingNode::create(stencil);
        // The threshold lies between the stencil's two alphas, 1 on the left half and 0 on the
        // right, so only columns 0 to 31 count as stencil. Inverting swaps the half that shows the
        // red layer.
        clip->setAlphaThreshold(0.5f);
        clip->setInverted(inverted);
        clip->addChild(LayerColor::create({255, 0, 0, 255}, 64, 32));
        scene_->addChild(clip);
        const Image image = capture();
        const Color4B red{255, 0, 0, 255};
        const Color4B black{0, 0, 0, 255};
        // Black is what shows where the clip lets nothing through, as the scene has no other
        // content. The streamed flag tells which round failed.
        EXPECT_EQ(pixelAt(image, 5, 5), inverted ? black : red) << inverted;
        EXPECT_EQ(pixelAt(image, 60, 5), inverted ? red : black) << inverted;
    }
}

TEST_F(GLRenderBackendTest, RectangleClippingLimitsDrawingToItsRegion) {
    ClippingRectangleNode* window = ClippingRectangleNode::create({0, 0, 16, 32});
    // The region is in the node's own coordinates, so moving the node by 8 makes it cover columns
    // 8 to 23. The checks at 7, 8, 23 and 24 catch an error of one pixel at either edge, while the
    // 64 wide layer would reach past both.
    window->setPosition(8, 0);
    window->addChild(LayerColor::create({255, 0, 0, 255}, 64, 32));
    scene_->addChild(window);
    const Image image = capture();
    EXPECT_EQ(pixelAt(image, 7, 5), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 8, 5), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 23, 5), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 24, 5), (Color4B{0, 0, 0, 255}));
}

TEST_F(GLRenderBackendTest, RenderTextureSpriteShowsThePictureUprightWhereverItIsDrawn) {
    RefPtr<RenderTexture> target = RenderTexture::create(64, 32);
    LayerColor* top = LayerColor::create({0, 255, 0, 255}, 64, 16);
    top->setPosition(0, 16);
    LayerColor* bottom = LayerColor::create({0, 0, 255, 255}, 64, 16);
    target->begin();
    target->drawNode(*top);
    target->drawNode(*bottom);
    target->end();
    const std::optional<Image> picture = target->newImage();
    ASSERT_TRUE(picture);
    // Read back with newImage(), the picture already has its top row first, so the green layer at
    // height 16 is found in row 2.
    EXPECT_EQ(pixelAt(*picture, 5, 2), (Color4B{0, 255, 0, 255}));

    Sprite* shown = Sprite::createWithTexture(target->getTexture());
    // Drawn as a sprite, the target's texture needs this flip to appear upright; without it green
    // and blue would change places.
    shown->setFlippedY(true);
    shown->setPosition(32, 16);
    scene_->addChild(shown);
    const Image image = capture();
    EXPECT_EQ(pixelAt(image, 5, 2), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(image, 5, 30), (Color4B{0, 0, 255, 255}));
}

TEST_F(GLRenderBackendTest, RegionUpdateReplacesOnlyItsRectangleCountedFromTheTopRow) {
    Texture2D* texture = halfOpaqueTexture();
    std::vector<std::uint8_t> red;
    for (int index = 0; index < 8 * 4; ++index) {
        red.insert(red.end(), {255, 0, 0, 255});
    }
    // The rectangle is columns 40 to 47 and rows 0 to 3, inside the transparent half. Counted from
    // the bottom it would land in rows 28 to 31, and the check at (44, 2) would find black. The
    // other checks lie below it, to its right and in the untouched white half.
    texture->updateRegion(40, 0, 8, 4, red);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(32, 16);
    scene_->addChild(sprite);
    const Image image = capture();
    EXPECT_EQ(pixelAt(image, 44, 2), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 44, 6), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 52, 2), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 5, 2), (Color4B{255, 255, 255, 255}));
}

TEST_F(GLRenderBackendTest, GreyFragmentShaderFileFoundThroughTheSearchPaths) {
    FileUtils::getInstance()->setSearchPaths(
        {std::string(SLOTS_SOURCE_DIR) + "/tests/engine/render/fixtures"});
    ShaderProgram* grey = ShaderProgram::createWithFragmentFilename("shader_grey.fsh");
    // Reset before the assertion, which leaves the test when the shader is missing and would
    // otherwise leave the search path set for later tests.
    FileUtils::getInstance()->setSearchPaths({});
    ASSERT_NE(grey, nullptr) << ShaderProgram::getLastError();
    scene_->addChild(LayerColor::create({255, 0, 0, 255}, 64, 32));
    Sprite* red = Sprite::createWithTexture(halfOpaqueTexture());
    red->setColor({255, 0, 0});
    red->setShaderProgram(grey);
    red->setPosition(32, 16);
    scene_->addChild(red);
    const Image image = capture();
    const Color4B luma = pixelAt(image, 5, 5);
    // Pure red has a luma of about 0.299 * 255 = 76. Without the shader this pixel would be plain
    // red, with unequal channels.
    EXPECT_NEAR(luma.r, 76, 2);
    EXPECT_EQ(luma.r, luma.g);
    EXPECT_EQ(luma.g, luma.b);
    // The sprite's transparent half must still let the red layer through, so the shader has to
    // keep the alpha as well as change the colour.
    EXPECT_EQ(pixelAt(image, 60, 5), (Color4B{255, 0, 0, 255}));
}

TEST_F(GLRenderBackendTest, ShaderErrorsComeBackAsNullWithTheCompilerMessage) {
    // The vertex shader is valid, so the failure and its message can only come from the fragment
    // shader.
    EXPECT_EQ(ShaderProgram::createWithSources("void main() { gl_Position = vec4(0.0); }",
                                               "void main() { not glsl }"),
              nullptr);
    EXPECT_NE(ShaderProgram::getLastError().find("fragment shader"), std::string::npos);
    EXPECT_EQ(ShaderProgram::createWithFragmentFilename("absent.fsh"), nullptr);
}

TEST_F(GLRenderBackendTest, ScreenshotIsWrittenAsAPngOfTheAskedSize) {
    scene_->addChild(LayerColor::create({10, 200, 30, 255}, 64, 32));
    TemporaryDirectory directory;
    // Half the design size each way, so the picture's size has to come from the arguments. Reading
    // the file back and decoding it checks what was written, down to the last pixel at (31, 15).
    ASSERT_TRUE(Screenshot::captureScene(*scene_, 32, 16, directory / "shot.png"));
    const auto bytes = FileUtils::getInstance()->getDataFromFile(directory / "shot.png");
    ASSERT_TRUE(bytes);
    const std::optional<Image> image = Image::decode(*bytes, std::nullopt);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 32);
    EXPECT_EQ(image->getHeight(), 16);
    EXPECT_EQ(pixelAt(*image, 31, 15), (Color4B{10, 200, 30, 255}));
}

}  // namespace
}  // namespace engine

/*
 * Draws small scenes and checks both how many batches the last frame took and which pixels came
 * out, so merging can neither be lost nor change the picture. SetUp makes an empty scene, add()
 * puts sprites into it in recording order, and capture() renders it. The statistics belong to the
 * latest frame, so each test reads them after its capture and before the next one.
 */
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/gl/GLFixture.h"

namespace engine {
namespace {

// Pictures of batches the renderer merged out of recording order, against what the recording
// order shows.
class BatchingGLTest : public GLFixture {
protected:
    void SetUp() override {
        GLFixture::SetUp();
        useDesignSize(64, 32);
        scene_ = Scene::create();
        red_ = solid({255, 0, 0, 255});
        blue_ = solid({0, 0, 255, 255});
    }

    static Texture2D* solid(Color4B color) {
        std::vector<std::uint8_t> pixels;
        for (int index = 0; index < 8 * 8; ++index) {
            pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
        }
        return Texture2D::create(Image::fromStraightAlpha(8, 8, std::move(pixels)));
    }

    // Centres the sprite at height 16, so an 8 x 8 texture at x = 8 covers columns 4 to 11. The
    // returned sprite can still be changed until capture() draws it.
    Sprite* add(Texture2D* texture, float x) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(x, 16.0f);
        scene_->addChild(sprite);
        return sprite;
    }

    Image capture() {
        std::optional<Image> image = Screenshot::captureScene(*scene_, 64, 32);
        // Expects rather than asserts, because ASSERT_TRUE cannot be used in a function that
        // returns a value; after a failure the 1 x 1 picture is returned instead.
        EXPECT_TRUE(image.has_value());
        return image ? *image : Image(1, 1, {0, 0, 0, 0});
    }

    RefPtr<Scene> scene_;
    RefPtr<Texture2D> red_;
    RefPtr<Texture2D> blue_;
};

TEST_F(BatchingGLTest, MergedBatchesKeepWhatIsOnTopWhereSpritesOverlap) {
    add(red_.get(), 8.0f);
    add(blue_.get(), 8.0f);   // over the first red
    add(red_.get(), 24.0f);   // alone: joins the first red batch
    add(blue_.get(), 40.0f);  // alone: joins the blue batch
    add(red_.get(), 40.0f);   // over that blue: a batch of its own
    const Image image = capture();
    // The texture changes at each of the five sprites, so plain recording order would take five
    // batches. Merged, they are the reds at 8 and 24, the blues at 8 and 40, and the last red.
    EXPECT_EQ(Renderer::getInstance()->getLastFrameStats().batches, 3u);
    EXPECT_EQ(pixelAt(image, 8, 16), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(image, 24, 16), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 40, 16), (Color4B{255, 0, 0, 255}));
}

// A colour layer tinting the white corner of a sheet draws the pixels of the untextured one,
// in the batch of the sheet's sprites around it.
TEST_F(BatchingGLTest, AColourLayerWithAWhiteFrameDrawsTheSamePixelsInTheSheetsBatch) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool white = x < 4 && y < 4;
            pixels.insert(pixels.end(), {255, white ? std::uint8_t{255} : std::uint8_t{0},
                                         white ? std::uint8_t{255} : std::uint8_t{0}, 255});
        }
    }
    RefPtr<Texture2D> sheet = Texture2D::create(Image::fromStraightAlpha(8, 8, std::move(pixels)));
    RefPtr<SpriteFrame> white = SpriteFrame::create(sheet.get(), {0, 0, 4, 4});
    const std::vector<std::pair<int, int>> spots{{8, 16}, {24, 16}, {40, 16}, {60, 30}};
    std::vector<std::vector<Color4B>> pictures;
    // The unfilled round comes first, so pictures[0] is the untextured reference for pictures[1].
    for (const bool filled : {false, true}) {
        scene_->removeAllChildren();
        add(sheet.get(), 8.0f);
        LayerColor* layer = LayerColor::create({40, 160, 80, 128}, 64, 32);
        // The layer covers both sprites, so the second one cannot be drawn ahead of it. Without a
        // frame the run is sprite, layer, sprite: 3 batches. With the frame all three use the
        // sheet's texture: 1 batch.
        layer->setFillFrame(filled ? white.get() : nullptr);
        scene_->addChild(layer);
        add(sheet.get(), 40.0f);
        const Image image = capture();
        EXPECT_EQ(Renderer::getInstance()->getLastFrameStats().batches, filled ? 1u : 3u);
        std::vector<Color4B>& picture = pictures.emplace_back();
        for (const auto& [x, y] : spots) {
            picture.push_back(pixelAt(image, x, y));
        }
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(BatchingGLTest, AdditiveSpritesFoldedIntoTheNormalBatchStillAddTheirColour) {
    scene_->addChild(LayerColor::create({40, 60, 80, 255}, 64, 32));
    Texture2D* grey = solid({100, 50, 20, 255});
    add(grey, 8.0f);
    add(grey, 24.0f)->setBlendFunc(BlendFunc::named("additive").value());
    add(grey, 40.0f)->setBlendFunc(BlendFunc::named("additive").value());
    scene_->getChildren().back()->setOpacity(128);
    const Image image = capture();
    EXPECT_EQ(Renderer::getInstance()->getLastFrameStats().batches, 2u);  // layer, sprites
    EXPECT_EQ(pixelAt(image, 8, 16), (Color4B{100, 50, 20, 255}));
    // Adding leaves the layer visible underneath: 40 + 100, 60 + 50 and 80 + 20. Normal blending
    // of the opaque sprite would give 100, 50, 20 as at x = 8.
    EXPECT_EQ(pixelAt(image, 24, 16), (Color4B{140, 110, 100, 255}));
    const Color4B half = pixelAt(image, 40, 16);
    // Opacity 128 adds about half of the sprite's colour, 100 * 128 / 255 = 50.2 for red, and the
    // tolerance of 1 absorbs the rounding.
    EXPECT_NEAR(half.r, 40 + 50, 1);
    EXPECT_NEAR(half.g, 60 + 25, 1);
    EXPECT_NEAR(half.b, 80 + 10, 1);
    EXPECT_EQ(half.a, 255);
}

}  // namespace
}  // namespace engine

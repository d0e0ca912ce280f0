#include <cmath>
#include <fstream>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/gl/GLFixture.h"
#include "tests/golden/GoldenImage.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace engine {
namespace {

constexpr int kSheetSize = 64;

// A 64 x 64 sheet drawn here: each frame has a feature that shows its orientation.
class SheetPainter {
public:
    SheetPainter() : pixels_(kSheetSize * kSheetSize * 4, 0) {}

    void fill(int x0, int y0, int width, int height, Color4B color) {
        for (int y = y0; y < y0 + height; ++y) {
            for (int x = x0; x < x0 + width; ++x) {
                set(x, y, color);
            }
        }
    }
    void set(int x, int y, Color4B color) {
        const auto offset = static_cast<std::size_t>(y * kSheetSize + x) * 4;
        pixels_[offset] = color.r;
        pixels_[offset + 1] = color.g;
        pixels_[offset + 2] = color.b;
        pixels_[offset + 3] = color.a;
    }
    Image image() const { return Image::fromStraightAlpha(kSheetSize, kSheetSize, pixels_); }

private:
    std::vector<std::uint8_t> pixels_;
};

Image paintSheet() {
    SheetPainter sheet;
    // "gem.png" at (0, 0), 16 x 16: red with a yellow top-left corner.
    sheet.fill(0, 0, 16, 16, {220, 40, 40, 255});
    sheet.fill(0, 0, 5, 5, {255, 230, 0, 255});
    // "leaf.png" at (16, 0), 16 x 12 kept of 24 x 24: green with a dark left edge.
    sheet.fill(16, 0, 16, 12, {60, 200, 80, 255});
    sheet.fill(16, 0, 3, 12, {10, 80, 20, 255});
    // "arrow.png" at (40, 0), shown 20 x 10, stored turned clockwise in a 10 x 20 region:
    // a blue shaft pointing right with a white tip.
    for (int shownY = 0; shownY < 10; ++shownY) {
        for (int shownX = 0; shownX < 20; ++shownX) {
            const bool tip = shownX >= 15;
            const bool shaft = shownY >= 3 && shownY < 7;
            const Color4B color = tip ? Color4B{255, 255, 255, 255}
                                      : (shaft ? Color4B{40, 90, 230, 255} : Color4B{0, 0, 0, 0});
            // The shown picture's left edge runs along the region's top, its top edge along
            // the region's right.
            sheet.set(40 + (9 - shownY), shownX, color);
        }
    }
    // "panel.png" at (0, 24), 24 x 24: light frame with a white rim around a dark blue centre.
    sheet.fill(0, 24, 24, 24, {255, 255, 255, 255});
    sheet.fill(2, 26, 20, 20, {120, 170, 230, 255});
    sheet.fill(8, 32, 8, 8, {20, 30, 90, 255});
    // "disc.png" at (24, 24), 32 x 32: an opaque disc on transparency.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float distance =
                std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f);
            sheet.set(24 + x, 24 + y,
                      distance < 15.0f ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 0});
        }
    }
    // "bar.png" at (0, 56), 32 x 8: orange growing lighter to the right.
    for (int x = 0; x < 32; ++x) {
        sheet.fill(x, 56, 1, 8, {255, static_cast<std::uint8_t>(100 + x * 4), 0, 255});
    }
    return sheet.image();
}

constexpr const char* kSheetPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>gem.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string>
    <key>offset</key><string>{0,0}</string><key>rotated</key><false/>
    <key>sourceSize</key><string>{16,16}</string></dict>
  <key>leaf.png</key><dict><key>frame</key><string>{{16,0},{16,12}}</string>
    <key>offset</key><string>{2,-1}</string><key>rotated</key><false/>
    <key>sourceSize</key><string>{24,24}</string></dict>
  <key>arrow.png</key><dict><key>frame</key><string>{{40,0},{20,10}}</string>
    <key>offset</key><string>{0,0}</string><key>rotated</key><true/>
    <key>sourceSize</key><string>{20,10}</string></dict>
  <key>panel.png</key><dict><key>frame</key><string>{{0,24},{24,24}}</string>
    <key>rotated</key><false/><key>sourceSize</key><string>{24,24}</string></dict>
  <key>disc.png</key><dict><key>textureRect</key><string>{{24,24},{32,32}}</string>
    <key>textureRotated</key><false/><key>spriteSourceSize</key><string>{32,32}</string></dict>
  <key>bar.png</key><dict><key>frame</key><string>{{0,56},{32,8}}</string>
    <key>rotated</key><false/><key>sourceSize</key><string>{32,8}</string></dict>
</dict>
<key>metadata</key><dict><key>textureFileName</key><string>golden-sheet.png</string></dict>
</dict></plist>
)";

class ComposedSceneTest : public GLFixture {
protected:
    void SetUp() override {
        GLFixture::SetUp();
        ASSERT_TRUE(paintSheet().saveToPng(directory_ / "golden-sheet.png"));
        std::ofstream(directory_ / "golden-sheet.plist") << kSheetPlist;
        FileUtils::getInstance()->setSearchPaths(
            {directory_.path().string(),
             std::string(SLOTS_SOURCE_DIR) + "/tests/engine/render/fixtures"});
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("golden-sheet.plist"));
        useDesignSize(320, 180);
    }
    void TearDown() override { FileUtils::getInstance()->setSearchPaths({}); }

    static Sprite* sprite(const char* frame, float x, float y, float scale = 2.0f) {
        Sprite* made = Sprite::createWithSpriteFrameName(frame);
        made->setPosition(x, y);
        made->setScale(scale);
        return made;
    }

    TemporaryDirectory directory_;
};

TEST_F(ComposedSceneTest, SpritesPanelClippingProgressGreyAndRenderTexture) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({44, 35, 44, 255}));

    // Sprites: plain, mirrored, tinted and half transparent, trimmed, rotated.
    scene->addChild(sprite("gem.png", 30, 150));
    Sprite* mirrored = sprite("gem.png", 70, 150);
    mirrored->setFlippedX(true);
    scene->addChild(mirrored);
    Sprite* tinted = sprite("gem.png", 110, 150);
    tinted->setColor({120, 255, 255});
    tinted->setOpacity(128);
    scene->addChild(tinted);
    scene->addChild(sprite("leaf.png", 155, 150));
    scene->addChild(sprite("arrow.png", 205, 150));

    // The grey shader on a rotated and a plain frame.
    ShaderProgram* grey = ShaderProgram::createWithFragmentFilename("shader_grey.fsh");
    ASSERT_NE(grey, nullptr) << ShaderProgram::getLastError();
    for (auto [frame, x] : {std::pair{"arrow.png", 255.0f}, std::pair{"gem.png", 295.0f}}) {
        Sprite* greyed = sprite(frame, x, 150);
        greyed->setShaderProgram(grey);
        scene->addChild(greyed);
    }

    // A nine-slice panel.
    NineSliceSprite* panel = NineSliceSprite::createWithSpriteFrameName("panel.png", {8, 8, 8, 8});
    panel->setPreferredSize({140, 60});
    panel->setPosition(80, 85);
    scene->addChild(panel);

    // A clipping node whose stencil is the disc's opaque part.
    Sprite* disc = sprite("disc.png", 0, 0);
    ClippingNode* clip = ClippingNode::create(disc);
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(230, 85);
    LayerColor* yellow = LayerColor::create({250, 210, 40, 255}, 100, 40);
    yellow->setPosition(-50, -50);
    clip->addChild(yellow);
    clip->addChild(sprite("gem.png", 0, 0, 3.0f));
    scene->addChild(clip);

    // A bar drawn once into a render texture and shown by a bar progress timer at 60 %.
    RenderTexture* barPicture = RenderTexture::create(140, 16);
    NineSliceSprite* barSlices =
        NineSliceSprite::createWithSpriteFrameName("bar.png", {4, 2, 24, 4});
    barSlices->setPreferredSize({140, 16});
    barSlices->setPosition(70, 8);
    barPicture->begin();
    barPicture->drawNode(*barSlices);
    barPicture->end();
    ProgressTimer* bar = ProgressTimer::create(barPicture->getSprite());
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint({0.0f, 0.5f});
    bar->setBarChangeRate({1.0f, 0.0f});
    bar->setPercentage(60.0f);
    bar->setPosition(80, 25);
    scene->addChild(bar);

    // A radial progress timer at 30 %.
    ProgressTimer* radial = ProgressTimer::create(Sprite::createWithSpriteFrameName("disc.png"));
    radial->setPercentage(30.0f);
    radial->setPosition(230, 25);
    scene->addChild(radial);

    harness().runScene(scene);
    const std::optional<Image> shot = Screenshot::captureScene(*scene, 320, 180);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(GoldenImage::matches(*shot, "composed_scene"));
}

}  // namespace
}  // namespace engine

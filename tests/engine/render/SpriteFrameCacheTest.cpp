/*
 * Loads a small sprite sheet from a temporary directory and checks the frames, the sprites built
 * on them and the lifetime of the sheet's texture. The fixture puts the sheet and a generated
 * picture on the search path, and the tests load them through the shared frame cache. Removing a
 * sheet drops its frames at once, but its texture stays in the texture cache until a later sweep
 * or frame step finds that no sprite holds it. The lifetime tests therefore compare texture counts
 * before and after each step.
 */
#include <filesystem>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace engine {
namespace {

class SpriteFrameCacheTest : public RenderFixture {
protected:
    void SetUp() override {
        std::filesystem::copy_file(
            std::string(SLOTS_SOURCE_DIR) + "/tests/engine/render/fixtures/sheet.plist",
            directory_ / "sheet.plist");
        // The sheet cannot load without this picture, as the last test shows. Its 64 x 64 size is
        // the divisor in the texture coordinates expected below.
        ASSERT_TRUE(
            solidImage(64, 64, {255, 0, 0, 255}).saveToPng(directory_ / "sheet-texture.png"));
        // The temporary directory is the one search path, so the bare names used in the tests
        // resolve to the files made here.
        FileUtils::getInstance()->setSearchPaths({directory_.path().string()});
    }
    // Runs before directory_ is destroyed, so the search path does not outlive the directory it
    // names.
    void TearDown() override { FileUtils::getInstance()->setSearchPaths({}); }

    static SpriteFrameCache& cache() { return *SpriteFrameCache::getInstance(); }

    TemporaryDirectory directory_;
};

TEST_F(SpriteFrameCacheTest, ReadsBothFrameLayoutsWithRotationTrimAndAliases) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    EXPECT_TRUE(cache().isSpriteFramesWithFileLoaded("sheet.plist"));

    SpriteFrame* plain = cache().getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRectInPixels(), (Rect{0, 0, 20, 10}));
    EXPECT_FALSE(plain->isRotated());
    EXPECT_EQ(plain->getOriginalSizeInPixels(), (Size{20, 10}));

    SpriteFrame* turned = cache().getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The size is that of the upright picture, 30 x 12, although the region it fills in the
    // texture is 12 wide and 30 high.
    EXPECT_EQ(turned->getRectInPixels(), (Rect{20, 0, 30, 12}));
    EXPECT_EQ(turned->getOffsetInPixels(), (Vec2{-3, 2}));
    EXPECT_EQ(turned->getOriginalSizeInPixels(), (Size{40, 20}));

    SpriteFrame* packed = cache().getSpriteFrameByName("packed.png");
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->getRectInPixels(), (Rect{40, 40, 8, 6}));
    EXPECT_EQ(packed->getOffsetInPixels(), (Vec2{1, -1}));
    EXPECT_EQ(packed->getOriginalSizeInPixels(), (Size{10, 10}));
    // An alias gives the very same frame object, not an equal copy.
    EXPECT_EQ(cache().getSpriteFrameByName("packed-alias.png"), packed);

    // This name gives no frame, yet loading the sheet as a whole reported success.
    EXPECT_EQ(cache().getSpriteFrameByName("broken.png"), nullptr);
    EXPECT_EQ(plain->getTexture(), turned->getTexture());
    EXPECT_EQ(plain->getTexture()->getPixelsWide(), 64);
}

TEST_F(SpriteFrameCacheTest, SpriteOfRotatedTrimmedFrameMapsCornersIntoTheTurnedRegion) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{40, 20}));
    // The kept 30 x 12 part sits centred in 40 x 20, moved by the offset (-3, 2).
    const Quad& quad = sprite->getQuad();
    // Left is (40 - 30) / 2 - 3 = 2 and bottom is (20 - 12) / 2 + 2 = 6. Adding the kept 30 x 12
    // gives the top-right corner (32, 18).
    EXPECT_EQ(quad.bottomLeft.position, (Vec2{2, 6}));
    EXPECT_EQ(quad.topRight.position, (Vec2{32, 18}));
    // Stored turned clockwise in the 12 x 30 region at (20, 0): the picture's bottom-left
    // corner is the region's top-left, its top-left the region's top-right.
    EXPECT_EQ(quad.bottomLeft.texCoord, (Vec2{20.0f / 64, 0.0f}));
    // Going right along the picture's bottom edge moves down the texture, from v 0 to 30 / 64,
    // while u stays at 20 / 64.
    EXPECT_EQ(quad.bottomRight.texCoord, (Vec2{20.0f / 64, 30.0f / 64}));
    EXPECT_EQ(quad.topLeft.texCoord, (Vec2{32.0f / 64, 0.0f}));
    EXPECT_EQ(quad.topRight.texCoord, (Vec2{32.0f / 64, 30.0f / 64}));
}

TEST_F(SpriteFrameCacheTest, FlippingMirrorsTheTrimmedPartAndItsTexture) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    Sprite* sprite = Sprite::create("#packed.png");
    ASSERT_NE(sprite, nullptr);
    // Kept 8 x 6 in 10 x 10: x from 2, y from 1 (offset (1, -1)).
    EXPECT_EQ(sprite->getQuad().bottomLeft.position, (Vec2{2, 1}));
    sprite->setFlippedX(true);
    // The margins swap sides: 2 units were free on the left and 10 - 2 - 8 = 0 on the right, so
    // the mirrored part starts at x 0. The vertical place does not change.
    EXPECT_EQ(sprite->getQuad().bottomLeft.position, (Vec2{0, 1}));
    // The region covers x 40 to 48 and y 40 to 46 of the texture. Flipped, the left corner reads
    // the right edge at 48 and the right corner reads 40.
    EXPECT_EQ(sprite->getQuad().bottomLeft.texCoord, (Vec2{48.0f / 64, 46.0f / 64}));
    EXPECT_EQ(sprite->getQuad().bottomRight.texCoord, (Vec2{40.0f / 64, 46.0f / 64}));
}

TEST_F(SpriteFrameCacheTest, RemovingASheetRemovesItsFramesOnly) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    // Added by hand and not by the sheet, so removing the sheet must leave it in place.
    cache().addSpriteFrame(SpriteFrame::create(solidTexture(4, 4)), "own.png");
    cache().removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(cache().getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_EQ(cache().getSpriteFrameByName("packed-alias.png"), nullptr);
    EXPECT_NE(cache().getSpriteFrameByName("own.png"), nullptr);
    EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded("sheet.plist"));
}

TEST_F(SpriteFrameCacheTest, RemovingASheetFreesItsTextureOnceNothingShowsIt) {
    TextureCache& textures = *TextureCache::getInstance();
    const std::size_t before = textures.getTextureCount();
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    // The RefPtr keeps the sprite alive through the drain on the next line. The drain drops the
    // references still waiting in the pool, so that they cannot hold the texture later in the
    // test.
    RefPtr<Sprite> shown = Sprite::createWithSpriteFrameName("plain.png");
    AutoreleasePool::current().drain();
    ASSERT_EQ(textures.getTextureCount(), before + 1);

    cache().removeSpriteFramesFromFile("sheet.plist");
    // The sweep skips the sheet's texture here because the sprite still refers to it. The same
    // call after the sprite is gone takes the count back to where it began.
    textures.removeReleasedTextures();
    EXPECT_EQ(textures.getTextureCount(), before + 1) << "a sprite on screen still draws it";
    shown = nullptr;
    textures.removeReleasedTextures();
    EXPECT_EQ(textures.getTextureCount(), before);
}

TEST_F(SpriteFrameCacheTest, AReleasedSheetsTextureGoesAfterTheFrameItsLastSpriteLeft) {
    TextureCache& textures = *TextureCache::getInstance();
    const std::size_t before = textures.getTextureCount();
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    Scene* scene = harness().runScene(Scene::create());
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    scene->addChild(sprite);
    harness().stepFrames(1);

    // As a screen does when it leaves: its sheet first, then its nodes.
    cache().removeSpriteFramesFromFile("sheet.plist");
    sprite->removeFromParent();
    // Neither the removed sheet nor the detached sprite lowers the count by itself. The next frame
    // step does, without the explicit sweep that the test above makes.
    EXPECT_EQ(textures.getTextureCount(), before + 1);
    harness().stepFrames(1);
    EXPECT_EQ(textures.getTextureCount(), before);
}

TEST_F(SpriteFrameCacheTest, ASheetLoadedAgainKeepsTheTextureItsReleaseMarked) {
    TextureCache& textures = *TextureCache::getInstance();
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    AutoreleasePool::current().drain();
    const std::size_t loaded = textures.getTextureCount();
    cache().removeSpriteFramesFromFile("sheet.plist");
    // Loading the sheet again before the sweep makes its texture wanted again, so the sweep must
    // pass over it and the new frames stay drawable.
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    textures.removeReleasedTextures();
    EXPECT_EQ(textures.getTextureCount(), loaded);
    EXPECT_NE(Sprite::createWithSpriteFrameName("plain.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, MissingSheetOrTextureFailsAndAddsNothing) {
    EXPECT_FALSE(cache().addSpriteFramesWithFile("absent.plist"));
    // The sheet file is still there, so the second failure comes from the picture alone. No frame
    // may be left behind from such a half-finished load.
    std::filesystem::remove(directory_ / "sheet-texture.png");
    EXPECT_FALSE(cache().addSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(cache().getSpriteFrameCount(), 0u);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("plain.png"), nullptr);
}

}  // namespace
}  // namespace engine

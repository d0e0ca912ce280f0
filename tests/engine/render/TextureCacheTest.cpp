/*
 * Checks how the texture cache loads, finds and releases textures, and how pictures are
 * premultiplied. The fixture writes a green picture to a temporary directory and makes that the
 * search path. Textures are reference counted: the cache holds one reference, and a sweep drops
 * those that nobody else holds.
 */
#include <fstream>

#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace engine {
namespace {

class TextureCacheTest : public RenderFixture {
protected:
    void SetUp() override {
        // Width and height differ, so a swap of the two would show in the size checks.
        ASSERT_TRUE(solidImage(6, 4, {0, 255, 0, 255}).saveToPng(directory_ / "green.png"));
        FileUtils::getInstance()->setSearchPaths({directory_.path().string()});
    }
    void TearDown() override { FileUtils::getInstance()->setSearchPaths({}); }

    static TextureCache& cache() { return *TextureCache::getInstance(); }

    TemporaryDirectory directory_;
};

TEST_F(TextureCacheTest, LoadsAFileOnceAndFindsItByNameOrPath) {
    Texture2D* texture = cache().addImage("green.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 6);
    EXPECT_EQ(texture->getPixelsHigh(), 4);
    EXPECT_EQ(nullBackend().textureSize(texture->getId()), (Size{6, 4}));
    EXPECT_EQ(cache().addImage("green.png"), texture);
    EXPECT_EQ(cache().getTextureForKey("green.png"), texture);
    // The full path finds the same entry as the bare name it was loaded under.
    EXPECT_EQ(cache().getTextureForKey(directory_ / "green.png"), texture);
    EXPECT_EQ(cache().getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, RemovesByKeyAndLetsGoOfUnusedTextures) {
    Texture2D* file = cache().addImage("green.png");
    Texture2D* held = cache().addImage(solidImage(2, 2, {1, 2, 3, 255}), "held");
    cache().addImage(solidImage(2, 2, {1, 2, 3, 255}), "loose");
    // A second owner beside the cache, which is what saves this texture from the sweep below.
    const RefPtr<Texture2D> keep = held;
    harness().stepFrames(1);  // drains the autorelease pool

    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureForKey("held"), held);
    EXPECT_EQ(cache().getTextureForKey("loose"), nullptr);
    // The texture behind file may be gone by now, so the pointer is printed as an address and not
    // followed.
    EXPECT_EQ(cache().getTextureForKey("green.png"), nullptr) << file;

    cache().removeTextureForKey("held");
    EXPECT_EQ(cache().getTextureForKey("held"), nullptr);
    // With the cache's reference dropped, the one in keep is the last.
    EXPECT_EQ(keep->referenceCount(), 1u);
}

TEST_F(TextureCacheTest, MissingOrUndecodableFileGivesNull) {
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before it is read.
    std::ofstream(directory_ / "junk.png") << "not a picture";
    EXPECT_EQ(cache().addImage("absent.png"), nullptr);
    EXPECT_EQ(cache().addImage("junk.png"), nullptr);
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, DecodedPicturesArePremultiplied) {
    const Image image = solidImage(1, 1, {200, 100, 50, 128});
    // Each colour is scaled by alpha / 255: 200 * 128 / 255 is about 100.4, stored as 100, and
    // likewise 100 gives 50 and 50 gives 25. Alpha stays 128.
    EXPECT_EQ(image.getPixels(), (std::vector<std::uint8_t>{100, 50, 25, 128}));
    ASSERT_TRUE(image.saveToPng(directory_ / "half.png"));
    const auto bytes = FileUtils::getInstance()->getDataFromFile("half.png");
    ASSERT_TRUE(bytes);
    const std::optional<Image> decoded = Image::decode(*bytes, std::nullopt);
    ASSERT_TRUE(decoded);
    // Saving and decoding must give back the same bytes. A second multiplication would turn the
    // 100 into 50.
    EXPECT_EQ(decoded->getPixels(), image.getPixels());
}

}  // namespace
}  // namespace engine

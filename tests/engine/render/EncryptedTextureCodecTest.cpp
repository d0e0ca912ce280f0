/*
 * Checks the container that hides a picture's file bytes under a key, first alone and then through
 * the image and texture loaders. Encoding puts a header before a payload as long as the input, and
 * decoding gives either the exact original bytes or nothing. The fixture makes a small PNG whose
 * bytes the tests encode. The loader tests depend on shared state, namely the search paths, the
 * key in TextureCache and a static flag on Image.
 */
#include "engine/platform/FileUtils.h"
#include "engine/render/EncryptedTextureCodec.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace engine {
namespace {

// An arbitrary key of four 32-bit words; the tests derive wrong keys by changing one word.
constexpr EncryptedTextureCodec::Key kKey = {0x01234567u, 0x89ABCDEFu, 0xFEDCBA98u, 0x76543210u};

class EncryptedTextureCodecTest : public RenderFixture {
protected:
    void SetUp() override {
        // What gets encoded is the finished PNG file, not its pixels, so decoding must restore it
        // byte for byte.
        ASSERT_TRUE(solidImage(3, 2, {10, 20, 30, 255}).saveToPng(directory_ / "plain.png"));
        picture_ = *FileUtils::getInstance()->getDataFromFile(directory_ / "plain.png");
    }
    // The search paths are global and may name directory_, which is deleted right after this.
    void TearDown() override { FileUtils::getInstance()->setSearchPaths({}); }

    TemporaryDirectory directory_;
    std::vector<std::uint8_t> picture_;
};

TEST_F(EncryptedTextureCodecTest, RoundTripIsDeterministicAndHidesThePicture) {
    const std::vector<std::uint8_t> container = EncryptedTextureCodec::encode(picture_, kKey);
    EXPECT_TRUE(EncryptedTextureCodec::isContainer(container));
    EXPECT_FALSE(EncryptedTextureCodec::isContainer(picture_));
    EXPECT_EQ(container.size(), picture_.size() + EncryptedTextureCodec::kHeaderSize);
    // The same input and key must give the same container, so encoding may not mix in anything
    // random.
    EXPECT_EQ(EncryptedTextureCodec::encode(picture_, kKey), container);
    // Compares the part behind the header, because the header alone would make the whole container
    // differ from the picture.
    const std::vector<std::uint8_t> payload(container.begin() + EncryptedTextureCodec::kHeaderSize,
                                            container.end());
    EXPECT_NE(payload, picture_);
    EXPECT_EQ(EncryptedTextureCodec::decode(container, kKey), picture_);
}

TEST_F(EncryptedTextureCodecTest, WrongKeyDamageAndTruncationAreRefused) {
    const std::vector<std::uint8_t> container = EncryptedTextureCodec::encode(picture_, kKey);
    EncryptedTextureCodec::Key otherKey = kKey;
    // Flips the lowest bit of the last word, 0x76543210 to 0x76543211: the smallest possible error
    // in a key must be noticed.
    otherKey[3] ^= 1u;
    EXPECT_EQ(EncryptedTextureCodec::decode(container, otherKey), std::nullopt);

    std::vector<std::uint8_t> damaged = container;
    // One flipped bit in the last payload byte leaves header and length intact, so decode has to
    // notice the damage from the content.
    damaged.back() ^= 0x40;
    EXPECT_EQ(EncryptedTextureCodec::decode(damaged, kKey), std::nullopt);

    const std::vector<std::uint8_t> cut(container.begin(), container.end() - 1);
    EXPECT_EQ(EncryptedTextureCodec::decode(cut, kKey), std::nullopt);
    const std::vector<std::uint8_t> header(container.begin(), container.begin() + 10);
    EXPECT_EQ(EncryptedTextureCodec::decode(header, kKey), std::nullopt);

    std::vector<std::uint8_t> future = container;
    // Changing byte 4 of the header is enough for a refusal, even though key and payload still
    // match.
    future[4] = 2;
    EXPECT_EQ(EncryptedTextureCodec::decode(future, kKey), std::nullopt);
}

TEST_F(EncryptedTextureCodecTest, TextureLoaderOpensContainersWithTheKeyItWasGiven) {
    const std::vector<std::uint8_t> container = EncryptedTextureCodec::encode(picture_, kKey);
    ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile(container, directory_ / "secret.png"));
    FileUtils::getInstance()->setSearchPaths({directory_.path().string()});

    // No key has been set yet. The same name is loaded again below, so a failed attempt must not
    // be remembered as the answer for it.
    EXPECT_EQ(TextureCache::getInstance()->addImage("secret.png"), nullptr);
    EncryptedTextureCodec::Key otherKey = kKey;
    otherKey[0] = 0;
    TextureCache::getInstance()->setTextureDecryptionKey(otherKey);
    EXPECT_EQ(TextureCache::getInstance()->addImage("secret.png"), nullptr);

    TextureCache::getInstance()->setTextureDecryptionKey(kKey);
    Texture2D* texture = TextureCache::getInstance()->addImage("secret.png");
    ASSERT_NE(texture, nullptr);
    // The 3 by 2 size set in SetUp shows that the real picture came out.
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
}

TEST_F(EncryptedTextureCodecTest, PremultipliedFlagDecidesWhetherContainedPixelsAreScaled) {
    const Image half = solidImage(1, 1, {200, 100, 50, 128});
    ASSERT_TRUE(half.saveToPng(directory_ / "half.png"));
    const auto file = FileUtils::getInstance()->getDataFromFile(directory_ / "half.png");
    ASSERT_TRUE(file);
    // The PNG holds the straight colour of (100, 50, 25) at half alpha: about (199, 100, 50).
    const std::vector<std::uint8_t> container = EncryptedTextureCodec::encode(*file, kKey);
    // The flag is static and affects later decoding everywhere. It is put back before the
    // assertion, since a failing ASSERT leaves the function at once.
    Image::setEncryptedImagesHavePremultipliedAlpha(false);
    const std::optional<Image> scaled = Image::decode(container, kKey);
    Image::setEncryptedImagesHavePremultipliedAlpha(true);
    const std::optional<Image> asStored = Image::decode(container, kKey);
    Image::setEncryptedImagesHavePremultipliedAlpha(false);
    ASSERT_TRUE(scaled && asStored);
    // Scaling by alpha 128 gives 199 * 128 / 255, about 100, and likewise 50 and 25. With the flag
    // on, the stored colour is taken as already scaled and red stays near 199, hence the bound of
    // 190.
    EXPECT_EQ(scaled->getPixels(), (std::vector<std::uint8_t>{100, 50, 25, 128}));
    EXPECT_EQ(asStored->getPixels()[3], 128);
    EXPECT_GT(asStored->getPixels()[0], 190);
}

}  // namespace
}  // namespace engine

/*
 * Encodes small RGBA images and reads them back with PngFile, and checks that sizes that do not
 * fit give an empty string.
 */
#include <gtest/gtest.h>

#include "../PngFile.h"
#include "server/base/PngEncoder.h"

namespace server::testing {
namespace {

TEST(PngEncoderTest, PixelsComeBackUnchangedThroughAStandardReader) {
    constexpr int kWidth = 3;
    constexpr int kHeight = 2;
    std::vector<std::uint8_t> rgba;
    for (int index = 0; index < kWidth * kHeight * 4; ++index) {
        // Wraps at 256, so index 7 gives 259 - 256 = 3; the varied bytes expose swapped channels
        // or rows.
        rgba.push_back(static_cast<std::uint8_t>(index * 37));
    }
    const auto png = PngFile::read(PngEncoder::encodeRgba(kWidth, kHeight, rgba));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, kWidth);
    EXPECT_EQ(png->height, kHeight);
    EXPECT_EQ(png->rgba, rgba);
}

TEST(PngEncoderTest, PixelsThatDoNotMatchTheSizeGiveNoFile) {
    const std::vector<std::uint8_t> twoPixels(8, 255);
    EXPECT_EQ(PngEncoder::encodeRgba(1, 1, twoPixels), "");
    // Zero pixels do need zero bytes, yet an empty image is still refused.
    EXPECT_EQ(PngEncoder::encodeRgba(0, 2, {}), "");
    EXPECT_EQ(PngEncoder::encodeRgba(2, 1, twoPixels).substr(1, 3), "PNG");
}

}  // namespace
}  // namespace server::testing

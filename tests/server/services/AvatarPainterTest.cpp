#include <gtest/gtest.h>

#include "../PngFile.h"
#include "server/services/avatars/AvatarPainter.h"

namespace server::testing {
namespace {

constexpr int kSize = AvatarPainter::kSize;

TEST(AvatarPainterTest, ADiscInTheSeedsColourWithWhiteInitials) {
    const std::string file = AvatarPainter::paint("p42", "BW");
    EXPECT_EQ(AvatarPainter::paint("p42", "BW"), file);
    const auto png = PngFile::read(file);
    ASSERT_TRUE(png.has_value());
    ASSERT_EQ(png->width, kSize);
    ASSERT_EQ(png->height, kSize);
    // Outside the disc: transparent. Its edge (here at 45 degrees): partly covered.
    EXPECT_EQ(png->pixel(0, 0)[3], 0);
    EXPECT_EQ(png->pixel(kSize - 1, kSize - 1)[3], 0);
    const std::uint8_t edge = png->pixel(22, 22)[3];
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    // Near the rim: the opaque background colour, which is not white.
    const std::uint8_t* rim = png->pixel(kSize / 2, 6);
    EXPECT_EQ(rim[3], 255);
    EXPECT_FALSE(rim[0] == 255 && rim[1] == 255 && rim[2] == 255);
    // The first dot column of the B (left edge of the first glyph) is white.
    const std::uint8_t* stroke = png->pixel(kSize / 2 - 49 + 4, kSize / 2);
    EXPECT_EQ(stroke[0], 255);
    EXPECT_EQ(stroke[1], 255);
    EXPECT_EQ(stroke[2], 255);
}

TEST(AvatarPainterTest, SeedsPickColoursAndNoInitialsDrawASilhouette) {
    const auto first = PngFile::read(AvatarPainter::paint("p1", ""));
    const auto second = PngFile::read(AvatarPainter::paint("p2", ""));
    ASSERT_TRUE(first && second);
    const std::uint8_t* rimOfFirst = first->pixel(kSize / 2, 6);
    const std::uint8_t* rimOfSecond = second->pixel(kSize / 2, 6);
    EXPECT_NE(std::vector(rimOfFirst, rimOfFirst + 3), std::vector(rimOfSecond, rimOfSecond + 3));
    // The head sits above the centre.
    const std::uint8_t* head = first->pixel(kSize / 2, kSize * 38 / 100);
    EXPECT_EQ(head[0], 255);
    EXPECT_EQ(head[3], 255);
    // Characters outside the painter's alphabet are left out: "?" draws no glyph.
    EXPECT_EQ(AvatarPainter::paint("p1", "?"), AvatarPainter::paint("p1", ""));
}

}  // namespace
}  // namespace server::testing

/*
 * Checks the packer through its results: frames stay apart and inside the atlas, small ones use
 * leftover room, and impossible sets give no atlas. No exact positions are asserted, so the
 * packing order may change as long as these rules hold.
 */
#include <gtest/gtest.h>

#include "tools/contentgen/AtlasPacker.h"

namespace contentgen {
namespace {

// Both frames are widened by the padding, so neighbours need a gap of at least twice `kPadding`;
// bands that merely touch do not count as overlapping.
bool overlap(const PackedFrame& a, const PackedFrame& b) {
    const int pad = AtlasPacker::kPadding;
    return a.x - pad < b.x + b.width + pad && b.x - pad < a.x + a.width + pad &&
           a.y - pad < b.y + b.height + pad && b.y - pad < a.y + a.height + pad;
}

TEST(AtlasPackerTest, PlacesEveryFrameWithItsPaddingInsideAPowerOfTwoAtlas) {
    std::vector<PackedFrame> frames;
    for (int i = 0; i < 60; ++i) {
        // The remainders spread the sizes without randomness, over widths 10 to 159 and heights 8
        // to 127. Frame 5, for example, is 45 x 33.
        frames.push_back(
            PackedFrame{"f" + std::to_string(i), 10 + (i * 37) % 150, 8 + (i * 53) % 120, 0, 0});
    }
    const std::optional<PackedAtlas> atlas = AtlasPacker::pack(frames, 2048);
    ASSERT_TRUE(atlas);
    // A power of two shares no bit with the number below it: 512 & 511 is 0, but 600 & 599 is not.
    EXPECT_EQ(atlas->width & (atlas->width - 1), 0);
    EXPECT_EQ(atlas->height & (atlas->height - 1), 0);
    ASSERT_EQ(atlas->frames.size(), frames.size());
    for (std::size_t i = 0; i < atlas->frames.size(); ++i) {
        const PackedFrame& frame = atlas->frames[i];
        EXPECT_GE(frame.x, AtlasPacker::kPadding);
        EXPECT_GE(frame.y, AtlasPacker::kPadding);
        EXPECT_LE(frame.x + frame.width + AtlasPacker::kPadding, atlas->width);
        EXPECT_LE(frame.y + frame.height + AtlasPacker::kPadding, atlas->height);
        for (std::size_t j = i + 1; j < atlas->frames.size(); ++j) {
            EXPECT_FALSE(overlap(frame, atlas->frames[j]))
                << frame.name << " " << atlas->frames[j].name;
        }
    }
}

// Lower frames fill the room left beside a taller one (and below each other there) instead of
// starting rows of their own: only so does each set fit 256 x 256 (else 512 wide or high).
TEST(AtlasPackerTest, LowerFramesFillTheRoomBesideATallerOne) {
    // In the first set "a" and "b" are 450 wide together and must be stacked, so "low" has to use
    // the 56 columns beside "a". In the second, the two 96-high frames stack to 192 beside the
    // 200-high one. Padding comes on top of these figures.
    const std::vector<std::vector<PackedFrame>> sets{
        {{"a", 200, 126, 0, 0}, {"b", 250, 110, 0, 0}, {"low", 40, 10, 0, 0}},
        {{"big", 200, 200, 0, 0}, {"upper", 40, 96, 0, 0}, {"lower", 40, 96, 0, 0}},
    };
    for (const std::vector<PackedFrame>& frames : sets) {
        const std::optional<PackedAtlas> atlas = AtlasPacker::pack(frames, 4096);
        ASSERT_TRUE(atlas);
        EXPECT_EQ(atlas->width, 256) << frames.front().name;
        EXPECT_EQ(atlas->height, 256) << frames.front().name;
    }
}

TEST(AtlasPackerTest, FailsWhenTheFramesCannotFit) {
    // The first frame is wider than the limit by itself. In the second case each frame fits, but a
    // 256 x 256 atlas has room for four at most, not twenty.
    EXPECT_FALSE(AtlasPacker::pack({PackedFrame{"wide", 300, 10, 0, 0}}, 256));
    EXPECT_FALSE(
        AtlasPacker::pack(std::vector<PackedFrame>(20, PackedFrame{"big", 120, 120, 0, 0}), 256));
}

}  // namespace
}  // namespace contentgen

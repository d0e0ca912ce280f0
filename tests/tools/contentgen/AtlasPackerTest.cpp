#include <gtest/gtest.h>

#include "tools/contentgen/AtlasPacker.h"

namespace contentgen {
namespace {

bool overlap(const PackedFrame& a, const PackedFrame& b) {
    const int pad = AtlasPacker::kPadding;
    return a.x - pad < b.x + b.width + pad && b.x - pad < a.x + a.width + pad &&
           a.y - pad < b.y + b.height + pad && b.y - pad < a.y + a.height + pad;
}

TEST(AtlasPackerTest, PlacesEveryFrameWithItsPaddingInsideAPowerOfTwoAtlas) {
    std::vector<PackedFrame> frames;
    for (int i = 0; i < 60; ++i) {
        frames.push_back(
            PackedFrame{"f" + std::to_string(i), 10 + (i * 37) % 150, 8 + (i * 53) % 120, 0, 0});
    }
    const std::optional<PackedAtlas> atlas = AtlasPacker::pack(frames, 2048);
    ASSERT_TRUE(atlas);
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

TEST(AtlasPackerTest, FailsWhenTheFramesCannotFit) {
    EXPECT_FALSE(AtlasPacker::pack({PackedFrame{"wide", 300, 10, 0, 0}}, 256));
    EXPECT_FALSE(
        AtlasPacker::pack(std::vector<PackedFrame>(20, PackedFrame{"big", 120, 120, 0, 0}), 256));
}

}  // namespace
}  // namespace contentgen

/*
 * Checks that the font cache shares an open font between pixel sizes of one face, keeps a separate
 * one for an outlined request, and that sharing leaves the measurements unchanged. The reference
 * values come from layouts run on an emptied cache, and the same layouts are then repeated on
 * shared fonts. The cache is a singleton, so the fixture destroys it after each test to keep open
 * fonts from leaking into the next.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/FontCache.h"
#include "engine/text/SystemFonts.h"
#include "engine/text/TextRenderer.h"

namespace engine {
namespace {

struct Measured {
    int width = 0;
    int height = 0;
    int lineSkip = 0;
    std::size_t lines = 0;

    bool operator==(const Measured& other) const = default;
};

class FontCacheTest : public ::testing::Test {
protected:
    void TearDown() override { FontCache::destroyInstance(); }

    // Laid out in a box narrow enough to wrap, so that every break is measured too.
    Measured measure(int pixelSize, int outlinePixels) const {
        TextStyle style;
        style.face = face;
        style.pixelSize = pixelSize;
        style.outlinePixels = outlinePixels;
        const std::optional<TextBlock> block =
            TextRenderer::layout("Coins 1,234,567 won on the reels", style, TextBox{400, 0});
        EXPECT_TRUE(block.has_value());
        return block ? Measured{block->width, block->height, block->lineSkip, block->lines.size()}
                     : Measured{};
    }

    FontFace face = SystemFonts::faceFor("PingFangSC-Regular").value();
};

TEST_F(FontCacheTest, OneFontServesEverySizeOfAFaceAndOneMoreEachOutline) {
    FontCache& cache = FontCache::getInstance();
    _TTF_Font* fill = cache.get(face, 18, 0);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(cache.get(face, 40, 0), fill);
    _TTF_Font* stroke = cache.get(face, 40, 2);
    ASSERT_NE(stroke, nullptr);
    EXPECT_NE(stroke, fill);
    EXPECT_EQ(cache.get(face, 72, 2), stroke);
}

TEST_F(FontCacheTest, ASharedFontMeasuresAsAFontOpenedAtTheSizeAskedFor) {
    const std::vector<std::pair<int, int>> sizes{{18, 0}, {40, 0}, {72, 0}, {40, 2}, {18, 2}};
    std::vector<Measured> alone;
    for (const auto& [pixelSize, outline] : sizes) {
        alone.push_back(measure(pixelSize, outline));
        // Emptying the cache here makes the next size open its own font, so no reference value
        // depends on an earlier size.
        FontCache::destroyInstance();
    }
    // Every size asked for in turn, back and forth, from the fonts already open.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t index = 0; index < sizes.size(); ++index) {
            const auto& [pixelSize, outline] = sizes[index];
            // In pass 1 the 18 px fill is asked for after 72 px was the last fill size, so a size
            // left behind on the shared font would show up here.
            EXPECT_EQ(measure(pixelSize, outline), alone[index])
                << pixelSize << " px, outline " << outline << ", pass " << pass;
        }
    }
    // Guards against a hollow pass: if the size were ignored, all the comparisons above would
    // still hold.
    EXPECT_NE(alone[0], alone[1]);
}

TEST_F(FontCacheTest, RefusesAFileThatCannotBeOpenedAndASizeBelowOnePixel) {
    FontCache& cache = FontCache::getInstance();
    EXPECT_EQ(cache.get(FontFace{"/nonexistent/font.ttc", 0}, 20, 0), nullptr);
    EXPECT_EQ(cache.get(face, 0, 0), nullptr);
    // The two refusals must not spoil the cache for a valid request.
    EXPECT_NE(cache.get(face, 20, 0), nullptr);
}

}  // namespace
}  // namespace engine

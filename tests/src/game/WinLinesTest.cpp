/*
 * Checks the pure calculations behind the win lines with tables of inputs and results: colour,
 * rows, sideways offset and winning cells. No scene is needed, and the tests share no state.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/WinLines.h"

namespace {

TEST(WinLinesTest, LineColoursTakeTheBaseColourUpTo49AndBlendTowardTheNextAbove) {
    struct Case {
        int line;
        engine::Color3B expected;
    };
    // 51: 20 % from base 1 toward base 2; 99: 20 % from base 49 toward the purple of 50;
    // 242: 80 % from base 42 toward base 43.
    const Case cases[] = {
        {0, {118, 86, 195}},  {1, {255, 255, 0}},  {49, {0, 119, 52}},     {50, {145, 119, 156}},
        {51, {227, 255, 35}}, {99, {23, 112, 80}}, {242, {138, 157, 147}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinLines::getLineColor(c.line), c.expected) << "line " << c.line;
    }
}

TEST(WinLinesTest, LineIndexesAreClampedToTheTable) {
    EXPECT_EQ(WinLines::getLineIdxes(-5), (WinLines::Rows{1, 1, 1, 1, 1}));
    EXPECT_EQ(WinLines::getLineIdxes(500), (WinLines::Rows{1, 1, 1, 1, 2}));
    EXPECT_EQ(WinLines::getLineIdxes(3), (WinLines::Rows{0, 1, 2, 1, 0}));
}

TEST(WinLinesTest, LinesThroughOneCellSpreadToAlternateSidesAndWrapAfterEighty) {
    // Crossing 17 gives -80. The next pair would lie at 90 on either side and wraps to 0 for both.
    const std::vector<float> expected = {0,   10, -10, 20, -20, 30, -30, 40, -40, 50,
                                         -50, 60, -60, 70, -70, 80, -80, 0,  0};
    for (std::size_t crossing = 1; crossing <= expected.size(); ++crossing) {
        EXPECT_FLOAT_EQ(WinLines::spreadOffset(static_cast<int>(crossing)), expected[crossing - 1])
            << "crossing " << crossing;
    }
}

// The middle row of a spin whose other rows hold the scatter (never counted).
std::vector<int> middleRow(const std::vector<int>& reels, int scatter) {
    std::vector<int> cells(WinLines::kCells, scatter);
    for (int reel = 0; reel < WinLines::kReels; ++reel) {
        // Cells run row by row, so adding one row's length lands in the middle row. The reels
        // become cells 5 to 9, the numbers in the expected lists.
        cells[static_cast<std::size_t>(WinLines::kReels + reel)] =
            reels[static_cast<std::size_t>(reel)];
    }
    return cells;
}

TEST(WinLinesTest, WinningCellsFollowTheCountsWithWildsAddedToTheMostFrequentSymbol) {
    // Twelve elements: 9 is the wild, 10 the scatter, 11 the bonus symbol.
    constexpr int kElements = 12;
    const WinLines::Rows middle{1, 1, 1, 1, 1};
    struct Case {
        const char* name;
        std::vector<int> reels;
        std::vector<int> cells;
    };
    // High symbols win from two, low ones from three. In 2, 2, 3, 3, 9 the wild raises the 3s to
    // three and they win in cells 7 to 9, while the 2s stay a losing pair.
    const Case cases[] = {
        {"two sevens and a wild make three", {7, 7, 9, 2, 10}, {5, 6, 7}},
        {"low pair without wild wins nothing", {4, 4, 1, 3, 2}, {}},
        {"three low symbols win", {1, 1, 3, 1, 2}, {5, 6, 8}},
        {"two high pairs both win", {7, 7, 8, 8, 1}, {5, 6, 7, 8}},
        {"the wild joins the higher of two tied pairs", {2, 2, 3, 3, 9}, {7, 8, 9}},
        {"a wild animates even when nothing wins", {1, 2, 9, 3, 4}, {7}},
        {"scatter and bonus never count", {10, 10, 10, 11, 11}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinLines::winningCells(middle, middleRow(c.reels, 10), kElements), c.cells)
            << c.name;
    }
}

}  // namespace

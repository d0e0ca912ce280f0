/*
 * Checks how a comma-separated text becomes the list of bets, how a stored bet is matched to that
 * list, and how the line and bet buttons move through their ranges. BetSelection takes the highest
 * line count, the bets and the starting bet index, and starts at the highest line count. Its
 * button methods change the state and return the name of the sound to play.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/BetItems.h"
#include "game/BetSelection.h"

namespace {

struct ParseCase {
    const char* text;
    std::vector<float> items;
    int defaultIndex;
};

TEST(BetItemsTest, ReadsTheListAndItsDefaultBet) {
    // Empty text yields the built-in list, which later cases reuse. With 1 at index 9, 10 at index
    // 18 and 100 at index 27, each factor of ten takes nine steps.
    const std::vector<float> fallback = BetItems::parse("").items;
    ASSERT_EQ(fallback.size(), 28u);
    EXPECT_FLOAT_EQ(fallback.front(), 0.1f);
    EXPECT_FLOAT_EQ(fallback[9], 1.0f);
    EXPECT_FLOAT_EQ(fallback[18], 10.0f);
    EXPECT_FLOAT_EQ(fallback.back(), 100.0f);
    // An empty item is skipped, so "1,,2" still gives two bets. A single bet or an unreadable item
    // discards the whole text in favour of the built-in list with index 9.
    const ParseCase cases[] = {
        {"1,2,5,10,20,50,100", {1, 2, 5, 10, 20, 50, 100}, 3},
        {"0.1,0.5,1,2", {0.1f, 0.5f, 1, 2}, 2},
        {"1,,2", {1, 2}, 0},
        {"5", fallback, 9},
        {"1,x,2", fallback, 9},
    };
    for (const ParseCase& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        const BetItems::Parsed parsed = BetItems::parse(testCase.text);
        EXPECT_EQ(parsed.items, testCase.items);
        EXPECT_EQ(parsed.defaultIndex, testCase.defaultIndex);
    }
}

TEST(BetItemsTest, AStoredBetTakesTheFirstBetThatCoversIt) {
    const std::vector<float> items{1, 2, 5, 10};
    EXPECT_EQ(BetItems::indexFor(items, 2.0, 0), 1);
    // No bet equals 3, so the next higher one, 5 at index 2, is taken rather than the nearer 2.
    EXPECT_EQ(BetItems::indexFor(items, 3.0, 0), 2);
    EXPECT_EQ(BetItems::indexFor(items, 0.5, 3), 0);
    EXPECT_EQ(BetItems::indexFor(items, 50.0, 3), 3);
}

TEST(BetSelectionTest, ButtonsWrapAtTheEndsWithTheOppositeSound) {
    BetSelection selection(20, {1, 2, 5}, 1);
    EXPECT_EQ(selection.lineCount(), 20);
    // The count wraps from 20 to 1, and the sound follows the direction the number moved, not the
    // button pressed.
    EXPECT_STREQ(selection.linePlus(), "line_min");
    EXPECT_EQ(selection.lineCount(), 1);
    EXPECT_STREQ(selection.lineMinus(), "line_add");
    EXPECT_EQ(selection.lineCount(), 20);
    EXPECT_STREQ(selection.lineMinus(), "line_min");
    EXPECT_EQ(selection.lineCount(), 19);
    EXPECT_STREQ(selection.betMinus(), "bet_min");
    EXPECT_STREQ(selection.betMinus(), "bet_add");
    EXPECT_EQ(selection.betIndex(), 2);
    EXPECT_STREQ(selection.betPlus(), "bet_min");
    EXPECT_EQ(selection.betIndex(), 0);
    // A held button jumps to its end of the range at once, here from 19 lines to 1, where a press
    // would go to 18.
    EXPECT_STREQ(selection.lineMinusHeld(), "line_min");
    EXPECT_EQ(selection.lineCount(), 1);
    EXPECT_STREQ(selection.betPlusHeld(), "bet_add");
    EXPECT_EQ(selection.betIndex(), 2);
    selection.setMaximum();
    EXPECT_TRUE(selection.isMaximum());
}

TEST(BetSelectionTest, RestoredLinesAreCutToTheMaximum) {
    BetSelection selection(9, {1, 2}, 0);
    selection.restoreLines(30);
    EXPECT_EQ(selection.lineCount(), 9);
    // A stored count of 0 is no valid selection, and the count stays at 9.
    selection.restoreLines(0);
    EXPECT_EQ(selection.lineCount(), 9);
    selection.restoreLines(4);
    EXPECT_EQ(selection.lineCount(), 4);
}

TEST(BetSelectionTest, AmountsShowWholeNumbersWithoutDecimals) {
    BetSelection selection(20, {0.5f, 1}, 0);
    EXPECT_EQ(BetSelection::format(selection.bet()), "0.50");
    // 0.5 on 20 lines makes 10, shown without decimals, while the single bet keeps two.
    EXPECT_EQ(BetSelection::format(selection.totalBet()), "10");
    EXPECT_EQ(BetSelection::format(12.5), "12.50");
    EXPECT_EQ(BetSelection::format(12.0), "12");
}

}  // namespace

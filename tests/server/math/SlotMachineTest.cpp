#include <gtest/gtest.h>

#include "protocol/Paylines.h"
#include "server/math/SlotMachine.h"
#include "server/math/ThemeCatalog.h"

namespace server {
namespace {

constexpr int W = 9;
constexpr int S = 10;
constexpr int B = 11;

// A 12-element theme with short strips; windows are set by hand, so the strips matter only for
// the stop tests.
class SlotMachineTest : public ::testing::Test {
protected:
    static ThemeInfo makeTheme() {
        ThemeInfo theme;
        theme.number = 1;
        theme.elementCount = 12;
        theme.maxLines = 243;
        theme.freeSpins = {0, 0, 0, 10, 15, 25};
        theme.bonusChips = {0, 0, 0, 10, 20, 50};
        for (int reel = 0; reel < ThemeInfo::kReels; ++reel) {
            theme.reels[static_cast<std::size_t>(reel)] = {reel, 5, 6, S, 7, 8, B};
        }
        return theme;
    }

    // Rows of symbols as the player sees them, top row first.
    static Window windowOf(const std::array<std::array<int, 5>, 3>& rows) {
        Window window;
        for (int row = 0; row < Window::kRows; ++row) {
            for (int reel = 0; reel < Window::kReels; ++reel) {
                window.set(row, reel,
                           rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(reel)]);
            }
        }
        return window;
    }

    ThemeInfo theme_ = makeTheme();
    SlotMachine machine_{theme_, ThemeCatalog::builtIn().paytable(), 15};
};

TEST_F(SlotMachineTest, AWindowWithoutMatchesWinsNothing) {
    // No low symbol on three reels, no high symbol on two.
    const Window window = windowOf({{{0, 0, 2, 2, 4}, {1, 1, 3, 3, 5}, {6, 7, 8, 4, 5}}});
    const SpinOutcome outcome = machine_.evaluate(window, 243);
    EXPECT_TRUE(outcome.wins.empty());
    EXPECT_EQ(outcome.linePay, 0);
    EXPECT_EQ(outcome.freeSpins, 0);
    EXPECT_EQ(outcome.bonusChips, 0);
    EXPECT_FALSE(outcome.bigWin);
}

TEST_F(SlotMachineTest, OnlyTheLinesInPlayPay) {
    // Three 1s on the top row: line 1 (all top) pays 4 at any line count above 1.
    const Window window = windowOf({{{1, 1, 1, 2, 4}, {0, 0, 4, 3, 5}, {2, 3, 5, 6, 7}}});
    EXPECT_TRUE(machine_.evaluate(window, 1).wins.empty());
    const SpinOutcome outcome = machine_.evaluate(window, 2);
    ASSERT_EQ(outcome.wins.size(), 1u);
    EXPECT_EQ(outcome.wins[0].line, 1);
    EXPECT_EQ(outcome.wins[0].pay, 4);
    EXPECT_EQ(outcome.winningLines(), std::vector<int>{1});
}

TEST_F(SlotMachineTest, EveryLineThroughTheCellsPaysAtFullLines) {
    // A 1 on the top row of reels 0-2 and nothing else in common: of the 243 lines, the 9 that
    // take the top row on reels 0-2 hold three 1s.
    const Window window = windowOf({{{1, 1, 1, 2, 4}, {0, 0, 4, 3, 5}, {2, 3, 5, 6, 7}}});
    const SpinOutcome outcome = machine_.evaluate(window, 243);
    EXPECT_EQ(outcome.wins.size(), 9u);
    EXPECT_EQ(outcome.linePay, 9 * 4);
    for (const LineWin& win : outcome.wins) {
        const protocol::Paylines::Rows& rows = protocol::Paylines::rows(win.line);
        EXPECT_EQ(rows[0] + rows[1] + rows[2], 0) << "line " << win.line;
    }
}

TEST_F(SlotMachineTest, WildSubstitutesOnEveryLineThroughIt) {
    // Middle row 7 7 W 2 S: line 0 wins three 7s, as the client animates it.
    const Window window = windowOf({{{0, 1, 2, 3, 4}, {7, 7, W, 2, S}, {1, 2, 3, 4, 0}}});
    const SpinOutcome outcome = machine_.evaluate(window, 1);
    ASSERT_EQ(outcome.wins.size(), 1u);
    EXPECT_EQ(outcome.wins[0].pay, 24);
    EXPECT_EQ(outcome.prizeMicros(500000), 12000000);
}

TEST_F(SlotMachineTest, ScattersAnywhereStartFreeSpins) {
    struct Case {
        Window window;
        int scatters;
        int freeSpins;
    };
    const Case cases[] = {
        {windowOf({{{S, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {1, 2, S, 4, 0}}}), 2, 0},
        {windowOf({{{S, 1, 2, 3, 4}, {4, 3, 2, 1, S}, {1, 2, S, 4, 0}}}), 3, 10},
        {windowOf({{{S, 1, 2, S, 4}, {4, S, 2, 1, S}, {1, 2, S, 4, 0}}}), 5, 25},
    };
    for (const Case& item : cases) {
        const SpinOutcome outcome = machine_.evaluate(item.window, 1);
        EXPECT_EQ(outcome.scatters, item.scatters);
        EXPECT_EQ(outcome.freeSpins, item.freeSpins);
        EXPECT_EQ(outcome.bonusChips, 0);
    }
}

TEST_F(SlotMachineTest, BonusSymbolsAnywhereStartTheBonusGame) {
    const Window window = windowOf({{{B, 1, 2, 3, 4}, {4, 3, B, 1, 0}, {1, 2, 3, B, B}}});
    const SpinOutcome outcome = machine_.evaluate(window, 243);
    EXPECT_EQ(outcome.bonusSymbols, 4);
    EXPECT_EQ(outcome.bonusChips, 20);
    EXPECT_EQ(outcome.freeSpins, 0);
}

TEST_F(SlotMachineTest, BigWinNeedsTheMultipleOfTheTotalBet) {
    // Five 8s on the middle row: line 0 pays 500 bets per line, far above 15 total bets. At 243
    // lines the lines through 5, 4, 3 and 2 of them pay 500 + 10 x 100 + 40 x 32 + 80 x 3.
    const Window window = windowOf({{{0, 1, 2, 3, 4}, {8, 8, 8, 8, 8}, {1, 2, 3, 4, 0}}});
    EXPECT_TRUE(machine_.evaluate(window, 1).bigWin);
    const SpinOutcome full = machine_.evaluate(window, 243);
    EXPECT_EQ(full.linePay, 3020);
    EXPECT_EQ(machine_.bigWinThreshold(243), 3645);
    EXPECT_FALSE(full.bigWin);
}

TEST_F(SlotMachineTest, WindowShowsThreeCellsFromEachStopAndWrapsRound) {
    const Window window = machine_.windowAt({0, 5, 6, 1, 3});
    EXPECT_EQ(window.at(0, 0), 0);
    EXPECT_EQ(window.at(1, 0), 5);
    EXPECT_EQ(window.at(2, 0), 6);
    EXPECT_EQ(window.at(0, 1), 8);
    EXPECT_EQ(window.at(1, 1), B);
    EXPECT_EQ(window.at(2, 1), 1);
    EXPECT_EQ(window.at(0, 2), B);
    EXPECT_EQ(window.at(1, 2), 2);
    EXPECT_EQ(window.at(2, 2), 5);
    EXPECT_EQ(window.at(2, 4), 8);
}

TEST_F(SlotMachineTest, SeededSpinsRepeat) {
    Random first(42);
    Random second(42);
    for (int spin = 0; spin < 100; ++spin) {
        EXPECT_EQ(machine_.spin(243, first).window, machine_.spin(243, second).window);
    }
}

}  // namespace
}  // namespace server

/*
 * Checks the enumerator's exact totals against a brute-force count, then uses the same totals to
 * bound each theme's return. The fixture builds a five-reel machine with 2000 stop combinations;
 * spinAll evaluates each one and addSpin folds the outcome into the same statistics type the
 * enumerator returns, so the two results compare field by field. The theme test has no brute-force
 * side: it checks the total pay against a per-line sum, then passes the statistics to
 * ReturnToPlayer.
 */
#include <gtest/gtest.h>

#include "server/math/BaseGameEnumerator.h"
#include "server/math/GameMath.h"
#include "server/math/ReturnToPlayer.h"

namespace server {
namespace {

constexpr int W = 9;
constexpr int S = 10;
constexpr int B = 11;

// A machine small enough to spin every stop combination one by one.
class SmallMachineTest : public ::testing::TestWithParam<int> {
protected:
    // The strips differ in length (5, 4, 5, 4, 5), so mixing up two reels' lengths or stops is
    // likely to change a total.
    static ThemeInfo makeTheme() {
        ThemeInfo theme;
        theme.elementCount = 12;
        theme.maxLines = 243;
        // The index is the number of symbols landed: 3 scatters give 10 free spins and 5 give 25.
        // Entries 0 to 2 are zero because fewer than three award nothing.
        theme.freeSpins = {0, 0, 0, 10, 15, 25};
        theme.bonusChips = {0, 0, 0, 10, 20, 50};
        theme.reels = {
            {{0, 7, S, 1, 8}, {0, W, 1, B}, {7, 2, S, 0, W}, {1, B, 8, 0}, {S, 2, 7, B, 1}}};
        return theme;
    }

    // Every combination spun and evaluated like a real spin.
    static BaseGameStatistics spinAll(const SlotMachine& machine, int lineCount) {
        BaseGameStatistics statistics;
        statistics.lineCount = lineCount;
        const auto& reels = machine.theme().reels;
        SlotMachine::Stops stops{};
        for (stops[0] = 0; stops[0] < static_cast<int>(reels[0].size()); ++stops[0])
            for (stops[1] = 0; stops[1] < static_cast<int>(reels[1].size()); ++stops[1])
                for (stops[2] = 0; stops[2] < static_cast<int>(reels[2].size()); ++stops[2])
                    for (stops[3] = 0; stops[3] < static_cast<int>(reels[3].size()); ++stops[3])
                        for (stops[4] = 0; stops[4] < static_cast<int>(reels[4].size());
                             ++stops[4]) {
                            addSpin(machine.evaluate(machine.windowAt(stops), lineCount),
                                    statistics);
                        }
        return statistics;
    }

    static void addSpin(const SpinOutcome& outcome, BaseGameStatistics& statistics) {
        const auto pay = static_cast<std::uint64_t>(outcome.linePay);
        ++statistics.combinations;
        statistics.totalPay += pay;
        // The square is taken in integers first. Sums of whole numbers stay exact in floating
        // point while small enough, so the test can compare them with EXPECT_EQ whatever order
        // they were added in.
        statistics.sumOfSquaredPays += static_cast<long double>(pay * pay);
        statistics.lineWins += pay > 0 ? 1 : 0;
        // The conditional applies to the whole || expression, so a spin that wins both a line and
        // a feature still counts as one hit.
        statistics.hits += pay > 0 || outcome.freeSpins > 0 || outcome.bonusChips > 0 ? 1 : 0;
        statistics.bigWins += outcome.bigWin ? 1 : 0;
        // Counts above 5 share the last bucket, which keeps the index in range.
        ++statistics.byScatters[static_cast<std::size_t>(std::min(outcome.scatters, 5))];
        ++statistics.byBonusSymbols[static_cast<std::size_t>(std::min(outcome.bonusSymbols, 5))];
    }

    // Must stay declared before machine_, whose initializer reads it: members are initialized in
    // declaration order.
    ThemeInfo theme_ = makeTheme();
    SlotMachine machine_{theme_, ThemeCatalog::builtIn().paytable(), 2};
};

TEST_P(SmallMachineTest, EnumerationAgreesWithSpinningEveryCombination) {
    const int lines = GetParam();
    const BaseGameStatistics expected = spinAll(machine_, lines);
    const BaseGameStatistics actual = BaseGameEnumerator::enumerate(machine_, lines, 3);
    EXPECT_EQ(actual.combinations, 5u * 4 * 5 * 4 * 5);
    EXPECT_EQ(actual.combinations, expected.combinations);
    EXPECT_EQ(actual.totalPay, expected.totalPay);
    EXPECT_EQ(actual.sumOfSquaredPays, expected.sumOfSquaredPays);
    EXPECT_EQ(actual.lineWins, expected.lineWins);
    EXPECT_EQ(actual.hits, expected.hits);
    EXPECT_EQ(actual.bigWins, expected.bigWins);
    EXPECT_EQ(actual.byScatters, expected.byScatters);
    EXPECT_EQ(actual.byBonusSymbols, expected.byBonusSymbols);
    // Without these two checks, equal totals could merely mean that both sides counted zero. Three
    // scatters do occur, as strips 0, 2 and 4 each carry one S.
    EXPECT_GT(expected.bigWins, 0u);
    EXPECT_GT(expected.byScatters[3], 0u);
}

// Over all stops, each row of a reel shows each strip position once, so a line's total does not
// depend on which rows it crosses. Nine lines must therefore pay nine times the single-line sum.
TEST_P(SmallMachineTest, EveryLineSeesTheSameSymbolMix) {
    const int lines = GetParam();
    EXPECT_EQ(
        BaseGameEnumerator::enumerate(machine_, lines, 1).totalPay,
        static_cast<std::uint64_t>(lines) * BaseGameEnumerator::linePayOverAllStops(machine_));
}

INSTANTIATE_TEST_SUITE_P(LineCounts, SmallMachineTest, ::testing::Values(1, 9, 50, 243));

TEST(ThemeReturnTest, EveryThemeReturnsBetween94And97PercentAtFullLines) {
    const GameMath& math = GameMath::builtIn();
    for (const ThemeInfo& theme : math.catalog().themes()) {
        const SlotMachine& machine = *math.machine(theme.number);
        const BaseGameStatistics statistics =
            BaseGameEnumerator::enumerate(machine, theme.maxLines, 0);
        EXPECT_EQ(statistics.totalPay, static_cast<std::uint64_t>(theme.maxLines) *
                                           BaseGameEnumerator::linePayOverAllStops(machine));
        const ReturnToPlayer rtp = ReturnToPlayer::exact(
            statistics, theme, math.catalog().bonusRing(), math.catalog().chipValueInTotalBets());
        EXPECT_GE(rtp.total, 0.94) << theme.name;
        EXPECT_LE(rtp.total, 0.97) << theme.name;
        // The total alone could fall in range with a feature paying next to nothing, so the bonus
        // game and the free spins must each return more than 2 percent.
        EXPECT_GT(rtp.bonus, 0.02) << theme.name;
        EXPECT_GT(rtp.freeSpins, 0.02) << theme.name;
    }
}

}  // namespace
}  // namespace server

/*
 * Checks the feature simulator against itself and against the exact calculation, using the
 * built-in game data for theme 1. One test repeats a run with another thread count. The other puts
 * the enumerated base game, the exact return and a simulation into one report and compares the
 * report's estimates with the exact figures.
 */
#include <gtest/gtest.h>

#include "server/math/BaseGameEnumerator.h"
#include "server/math/GameMath.h"
#include "server/math/ReturnToPlayer.h"
#include "tools/slots-sim/FeatureSimulator.h"
#include "tools/slots-sim/ThemeReport.h"

namespace server {
namespace {

const GameMath& math() {
    return GameMath::builtIn();
}

TEST(FeatureSimulatorTest, TotalsDoNotDependOnTheThreadCount) {
    const FeatureSimulator simulator(*math().machine(1), math().catalog());
    const SimulationTotals one = simulator.run(150000, 5, 1);
    // Only the last argument differs between the two runs, so a difference in the totals would
    // come from how the work is split.
    const SimulationTotals four = simulator.run(150000, 5, 4);
    EXPECT_EQ(one.paidSpins, 150000u);
    EXPECT_EQ(four.paidSpins, one.paidSpins);
    EXPECT_EQ(four.freeSpinsPlayed, one.freeSpinsPlayed);
    EXPECT_EQ(four.bonusGames, one.bonusGames);
    // The counts must match exactly, but a floating-point sum can change slightly with the order
    // of its additions.
    EXPECT_NEAR(static_cast<double>(four.returnSum), static_cast<double>(one.returnSum), 1e-6);
}

TEST(FeatureSimulatorTest, SimulatedFeaturesAgreeWithTheExactFigure) {
    const ThemeInfo& theme = *math().catalog().find(1);
    const SlotMachine& machine = *math().machine(1);
    const BaseGameStatistics statistics = BaseGameEnumerator::enumerate(machine, theme.maxLines, 0);
    const ReturnToPlayer exact = ReturnToPlayer::exact(
        statistics, theme, math().catalog().bonusRing(), math().catalog().chipValueInTotalBets());
    const SimulationTotals simulation =
        FeatureSimulator(machine, math().catalog()).run(400000, 11, 4);
    const ThemeReport report = ThemeReport::build(theme, statistics, exact, simulation);
    // The tolerance is the report's own interval, which narrows as the number of spins grows, so a
    // longer run makes a stricter check.
    EXPECT_NEAR(report.features.value, exact.bonus + exact.freeSpins, report.features.halfWidth);
    EXPECT_NEAR(report.rtp.value, exact.total, report.rtp.halfWidth);
    // Makes sure that both features came up, as the agreement would otherwise say little about
    // them.
    EXPECT_GT(simulation.freeSpinsPlayed, 0u);
    EXPECT_GT(simulation.bonusGames, 0u);
}

}  // namespace
}  // namespace server

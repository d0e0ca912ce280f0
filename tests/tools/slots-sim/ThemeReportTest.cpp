/*
 * Checks the statistics in a theme report and their output as JSON and as a table. The input is
 * made by hand, with spins that alternate between two known returns and small round counts for the
 * base game, so each expected figure can be worked out on paper.
 */
#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include "tools/slots-sim/ReportWriter.h"
#include "tools/slots-sim/ThemeReport.h"

namespace server {
namespace {

// Paid spins returning 0 and 2 total bets in turn: mean 1, standard deviation 1, and a
// variance that never varies, so the deviation's interval is empty.
SimulationTotals alternatingSpins(int pairs) {
    SimulationTotals totals;
    for (int pair = 0; pair < pairs; ++pair) {
        // The first number is the spin's whole return and the second is the part of it that came
        // from features. 5000 pairs make 10,000 paid spins.
        totals.addPaidSpin(0, 0);
        totals.addPaidSpin(2, 1);
    }
    return totals;
}

ThemeReport reportOf(const SimulationTotals& totals) {
    ThemeInfo theme;
    theme.number = 3;
    theme.name = "Test";
    BaseGameStatistics statistics;
    statistics.lineCount = 10;
    // 25 hits in 100 combinations give a hit frequency of 0.25, and 2 combinations with three
    // scatters give a trigger frequency of 0.02.
    statistics.combinations = 100;
    statistics.hits = 25;
    statistics.byScatters[3] = 2;
    ReturnToPlayer exact;
    exact.lines = 0.5;
    return ThemeReport::build(theme, statistics, exact, totals);
}

TEST(ThemeReportTest, EstimatesMeanDeviationAndIntervals) {
    const ThemeReport report = reportOf(alternatingSpins(5000));
    EXPECT_NEAR(report.volatility.value, 1.0, 1e-9);
    EXPECT_NEAR(report.volatility.halfWidth, 0.0, 1e-6);
    // The feature parts are 0 and 1 in turn, so their mean is 0.5.
    EXPECT_NEAR(report.features.value, 0.5, 1e-12);
    // Features 0 and 1 in turn: deviation 0.5 over 10,000 spins.
    EXPECT_NEAR(report.features.halfWidth, 2.5758293035489 * 0.5 / 100, 1e-9);
    // The mean of the returns 0 and 2 is 1. The exact line return of 0.5 plus the feature mean of
    // 0.5 comes to the same.
    EXPECT_NEAR(report.rtp.value, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(report.hitFrequency, 0.25);
    EXPECT_DOUBLE_EQ(report.freeSpinTriggerFrequency, 0.02);
}

TEST(ThemeReportTest, JsonCarriesEveryFigure) {
    const std::string json = ReportWriter::json({reportOf(alternatingSpins(10))});
    rapidjson::Document document;
    document.Parse(json.c_str());
    // Both checks must pass before document[0] is read, because rapidjson allows indexing by
    // position only on an array.
    ASSERT_FALSE(document.HasParseError());
    ASSERT_TRUE(document.IsArray());
    const rapidjson::Value& theme = document[0];
    EXPECT_EQ(theme["theme"].GetInt(), 3);
    // Ten pairs are twenty paid spins.
    EXPECT_EQ(theme["paidSpins"].GetUint64(), 20u);
    EXPECT_TRUE(theme["rtp"]["ci99"].IsArray());
    EXPECT_DOUBLE_EQ(theme["hitFrequency"].GetDouble(), 0.25);
    EXPECT_NE(ReportWriter::table({reportOf(alternatingSpins(10))}).find("Theme 3, Test"),
              std::string::npos);
}

}  // namespace
}  // namespace server

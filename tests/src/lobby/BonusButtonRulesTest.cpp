/*
 * Checks the rules that pick the bonus button's state from a plain set of facts, without a scene.
 * The clock is a fixed number, so elapsed times are exact and results do not depend on when the
 * tests run. The first test covers the order of the rules, the other two the interval and the bar
 * they rest on.
 */
#include <gtest/gtest.h>

#include "lobby/BonusButtonRules.h"

namespace {

constexpr std::int64_t kNow = 1'700'000'000;

struct StateCase {
    const char* name;
    BonusButtonFacts facts;
    BonusButtonState state;
    bool countingDown;
    std::int64_t remaining;
};

// The baseline has daily bonus and video both used up, so count, elapsed time and VIP type decide.
// Passing kNow as sinceLast gives a date of 0, which stands for never collected.
BonusButtonFacts taken(int count, std::int64_t sinceLast, std::string vipType = "") {
    return {.serverTime = kNow,
            .dailyTaken = true,
            .videoTaken = true,
            .videoReady = false,
            .freeCoinCount = count,
            .freeCoinDate = kNow - sinceLast,
            .vipType = std::move(vipType)};
}

TEST(BonusButtonRulesTest, DecidesTheStateInOrderOfPrecedence) {
    BonusButtonFacts dailyOpen = taken(0, 10'000);
    dailyOpen.dailyTaken = false;
    BonusButtonFacts videoReady = taken(4, 10);
    videoReady.videoTaken = false;
    videoReady.videoReady = true;
    BonusButtonFacts videoNotReady = taken(4, 10);
    videoNotReady.videoTaken = false;
    // Copied from the case that gives Daily, so a result of Waiting shows that the missing server
    // time is looked at first.
    BonusButtonFacts noServerTime = dailyOpen;
    noServerTime.serverTime = 0;
    // Remaining time is interval minus elapsed: 7200 - 1800 = 5400 without VIP, 5400 - 1800 = 3600
    // for VIP 1. With five collected the interval is long over, yet Spin wins, so the count comes
    // before the time.
    const StateCase cases[] = {
        {"no server time", noServerTime, BonusButtonState::Waiting, false, 0},
        {"daily first", dailyOpen, BonusButtonState::Daily, false, 0},
        {"ready video", videoReady, BonusButtonState::Video, false, 0},
        {"video not ready falls through", videoNotReady, BonusButtonState::Spin, false, 0},
        {"four collected", taken(4, 10), BonusButtonState::Spin, false, 0},
        {"more than four", taken(5, 10'000), BonusButtonState::Spin, false, 0},
        {"due exactly", taken(1, 7'200), BonusButtonState::TimeBonus, false, 0},
        {"never collected", taken(0, kNow), BonusButtonState::TimeBonus, false, 0},
        {"countdown", taken(2, 1'800), BonusButtonState::Waiting, true, 5'400},
        {"one second left", taken(3, 7'199), BonusButtonState::Waiting, true, 1},
        {"VIP 2 due after 1800", taken(1, 1'800, "2"), BonusButtonState::TimeBonus, false, 0},
        {"VIP 1 counts 5400", taken(1, 1'800, "1"), BonusButtonState::Waiting, true, 3'600},
    };
    for (const StateCase& row : cases) {
        const BonusButtonDecision decision = BonusButtonRules::decide(row.facts);
        EXPECT_EQ(decision.state, row.state) << row.name;
        EXPECT_EQ(decision.countingDown, row.countingDown) << row.name;
        EXPECT_EQ(decision.remaining, row.remaining) << row.name;
    }
}

TEST(BonusButtonRulesTest, TheVipTypeSetsTheInterval) {
    // The type is compared as a whole string: "12" gets the ordinary interval, not that of "1".
    const std::pair<const char*, std::int64_t> cases[] = {
        {"2", 1'800}, {"1", 5'400}, {"0", 7'200}, {"", 7'200}, {"3", 7'200}, {"12", 7'200}};
    for (const auto& [type, interval] : cases) {
        EXPECT_EQ(BonusButtonRules::intervalFor(type), interval) << '"' << type << '"';
    }
}

TEST(BonusButtonRulesTest, TheBarFillsAQuarterPerBonusAndTheElapsedPartOfTheCurrent) {
    // The arguments are bonuses collected, interval and seconds remaining. Here 7200 - 5400 = 1800
    // seconds have passed, a quarter of the interval, so the bar stands at (2 + 0.25) * 25 =
    // 56.25.
    EXPECT_FLOAT_EQ(BonusButtonRules::percentage(2, 7'200, 5'400), 56.25f);
    EXPECT_FLOAT_EQ(BonusButtonRules::percentage(0, 1'800, 1'800), 0.0f);
    EXPECT_FLOAT_EQ(BonusButtonRules::percentage(3, 5'400, 0), 100.0f);
}

}  // namespace

/*
 * Checks the plain calculations behind the lobby's level and status screens: level progress and
 * rewards, status progress, the benefits table and the stepped count-up of a number. No scene,
 * fixture or Server record is involved; values go in as arguments and the returned object or text
 * is compared. Most tests walk a table whose rows sit on the edges, such as an empty record,
 * points beyond the need and the highest status.
 */
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "lobby/CountUp.h"
#include "lobby/LevelProgress.h"
#include "lobby/StatusBenefits.h"
#include "lobby/StatusProgress.h"

namespace {

TEST(LevelProgressTest, TheBarTheMissingExperienceAndTheRewardOfTheLevelBeingFilled) {
    const struct {
        unsigned level;
        std::uint64_t exp;
        float percent;
        std::uint64_t missing;
        std::uint64_t coins;
        std::uint32_t points;
    } cases[] = {
        // Level 0 of the empty record needs nothing: an empty bar, never a division by zero.
        {0, 0, 0.0f, 0, 0, 5},
        {0, 250, 0.0f, 0, 0, 5},
        {1, 0, 0.0f, 400, 4, 5},
        {1, 200, 50.0f, 200, 4, 5},
        {1, 400, 100.0f, 0, 4, 5},
        // Beyond the need: a full bar and nothing missing, no wrap-around.
        {1, 1000, 100.0f, 0, 4, 5},
        {10, 11000, 50.0f, 11000, 220, 5},
        {24, 0, 0.0f, 120000, 1200, 12},
    };
    // Level 10 needs 22000 experience, so 11000 is 50 percent with 11000 missing, and the reward
    // is 22000 / 100 = 220 coins. The points fit a hundredth of the coins with a floor of 5: 220
    // gives 2 and is lifted to 5, while the 1200 coins of level 24 give 12.
    for (const auto& row : cases) {
        const LevelProgress progress = LevelProgress::ofLevel(row.level, row.exp);
        // Asked separately so that a zero need divided into zero experience is reported as what it
        // is, not just as a wrong percentage.
        EXPECT_FALSE(std::isnan(progress.percent)) << row.level;
        EXPECT_FLOAT_EQ(progress.percent, row.percent) << row.level << " " << row.exp;
        EXPECT_EQ(progress.missingExp, row.missing) << row.level << " " << row.exp;
        EXPECT_EQ(progress.rewardCoins, row.coins) << row.level;
        EXPECT_EQ(progress.rewardStatusPoints, row.points) << row.level;
    }
}

TEST(LevelProgressTest, TheRewardShownOnReachingALevelIsThatOfTheLevelBefore) {
    const struct {
        unsigned level;
        std::uint64_t need;
        std::uint64_t coins;
    } cases[] = {
        // Reaching level 0 completes nothing; the level before it does not wrap around.
        {0, 0, 0},
        {1, 0, 0},
        {2, 400, 4},
        {11, 22000, 220},
    };
    // The badge level stays as given while need and coins come from one level lower: reaching 11
    // reports the 22000 need and 220 coins of level 10. Level 0 has no level below it, and an
    // unsigned 0 - 1 would turn into a huge number, so it must give zeros.
    for (const auto& row : cases) {
        const LevelProgress reached = LevelProgress::justReached(row.level);
        EXPECT_EQ(reached.level, row.level);
        EXPECT_EQ(reached.need, row.need) << row.level;
        EXPECT_EQ(reached.rewardCoins, row.coins) << row.level;
    }
}

TEST(LevelProgressTest, LevelDigitsShrinkFromLevel100) {
    // The change comes exactly between 99 and 100, where a third digit has to fit the same badge.
    EXPECT_FLOAT_EQ(LevelProgress::digitScale(99), 1.0f);
    EXPECT_FLOAT_EQ(LevelProgress::digitScale(100), 0.8f);
    EXPECT_FLOAT_EQ(LevelProgress::digitScale(250), 0.8f);
}

TEST(StatusProgressTest, TheShownLevelAndTheWayToTheNext) {
    const struct {
        unsigned level;
        std::uint64_t points;
        unsigned shown;
        bool highest;
        std::uint64_t next;
        float percent;
        std::uint64_t missing;
        const char* text;
    } cases[] = {
        {0, 0, 1, false, 500, 0.0f, 500, "0%"},
        {1, 499, 1, false, 500, 99.0f, 1, "99%"},
        {2, 2500, 2, false, 5000, 50.0f, 2500, "50%"},
        {5, 2999999, 5, false, 3000000, 99.0f, 1, "99%"},
        // Points past the need (the server has not moved the level yet): full, nothing missing.
        {3, 90000, 3, false, 40000, 100.0f, 0, "100%"},
        {6, 123, 6, true, 0, 0.0f, 0, "0%"},
        {9, 123, 6, true, 0, 0.0f, 0, "0%"},
    };
    // The shown level is kept within 1 to 6, so 0 reads as 1 and 9 reads as 6. Percentages are cut
    // down and not rounded: 499 of 500 is 99.8 but shows 99, so the bar reads 100 only once the
    // need is met. At the highest status there is no next level, and need, percent and missing
    // points are all 0 whatever the points are.
    for (const auto& row : cases) {
        const StatusProgress progress = StatusProgress::of(row.level, row.points);
        EXPECT_EQ(progress.shownLevel, row.shown) << row.level;
        EXPECT_EQ(progress.isHighest, row.highest) << row.level;
        EXPECT_EQ(progress.nextLevelPoints, row.next) << row.level;
        EXPECT_FLOAT_EQ(progress.percent, row.percent) << row.level << " " << row.points;
        EXPECT_EQ(progress.missingPoints, row.missing) << row.level << " " << row.points;
        EXPECT_EQ(progress.percentText(), row.text) << row.level;
    }
}

TEST(StatusBenefitsTest, TheTableByBenefitRowAndStatusColumnAndNothingOutside) {
    // The first argument is the benefit row and the second the status column, both counted from 1.
    // Row 0 and column 7 lie outside the table and give an empty text.
    EXPECT_EQ(StatusBenefits::text(1, 1), "x1");
    EXPECT_EQ(StatusBenefits::text(2, 3), "x2.5");
    EXPECT_EQ(StatusBenefits::text(4, 6), "x20");
    EXPECT_EQ(StatusBenefits::text(5, 1), "+0%");
    EXPECT_EQ(StatusBenefits::text(6, 6), "+100%");
    EXPECT_EQ(StatusBenefits::text(0, 1), "");
    EXPECT_EQ(StatusBenefits::text(1, 7), "");
}

TEST(CountUpTest, EqualStepsThatEndExactlyOnTheTarget) {
    // Ten steps from 0 to 1000 make 100 each, so the values run 100, 200 and on to 1000. The count
    // must not be done before the tenth step.
    CountUp coins(0.0, 1000.0, 10);
    ASSERT_TRUE(coins.rises());
    for (int step = 1; step <= 10; ++step) {
        EXPECT_FALSE(coins.isDone());
        EXPECT_DOUBLE_EQ(coins.next(), 100.0 * step);
    }
    EXPECT_TRUE(coins.isDone());
    // A step that does not divide evenly still lands on the target.
    CountUp odd(0.1, 0.7, 3);
    odd.next();
    odd.next();
    // Compared exactly, without a tolerance. Adding three rounded steps of about 0.2 to 0.1 could
    // end slightly off 0.7, so the last step has to return the target itself.
    EXPECT_EQ(odd.next(), 0.7);
    // A target equal to or below the start is no rise.
    EXPECT_FALSE(CountUp(5.0, 5.0, 10).rises());
    EXPECT_FALSE(CountUp(5.0, 4.0, 10).rises());
}

}  // namespace

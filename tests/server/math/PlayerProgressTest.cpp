/*
 * Pins down the player's levelling rules: experience needed per level, rewards for filling a
 * level, status thresholds and experience earned by a bet. The later tests combine these formulas
 * in addExperience, which can fill several levels in one call and add up their rewards.
 */
#include <gtest/gtest.h>

#include "server/math/PlayerProgress.h"

namespace server {
namespace {

// The expected needs fit 200 x level x (level + 1): level 10 gives 200 x 10 x 11 = 22000. Coins
// are a hundredth of the need, rounded down, so 199 gives 1. Status points do not drop below 5,
// even for 22000.
TEST(PlayerProgressTest, FormulasGiveTheValuesTheClientShows) {
    EXPECT_EQ(PlayerProgress::getUserUpgradeExp(0), 0u);
    EXPECT_EQ(PlayerProgress::getUserUpgradeExp(1), 400u);
    EXPECT_EQ(PlayerProgress::getUserUpgradeExp(2), 1200u);
    EXPECT_EQ(PlayerProgress::getUserUpgradeExp(10), 22000u);
    EXPECT_EQ(PlayerProgress::getUserUpgradeRewardCoin(22000), 220u);
    EXPECT_EQ(PlayerProgress::getUserUpgradeRewardCoin(199), 1u);
    EXPECT_EQ(PlayerProgress::getUserUpgradeRewardStatusPoints(400), 5u);
    EXPECT_EQ(PlayerProgress::getUserUpgradeRewardStatusPoints(22000), 5u);
    EXPECT_EQ(PlayerProgress::getUserUpgradeRewardStatusPoints(120000), 12u);
}

TEST(PlayerProgressTest, StatusLevelsNeedTheirPoints) {
    // Levels run from 1 to 6; 0 and 7 lie outside that range and give 0 instead of failing.
    const std::uint32_t kPoints[] = {0, 0, 500, 5000, 40000, 300000, 3000000, 0};
    for (unsigned level = 0; level < 8; ++level) {
        EXPECT_EQ(PlayerProgress::getUserStatusLevelPoints(level), kPoints[level]);
    }
    // A level is reached at exactly its threshold: 499 points is still level 1, 500 is level 2.
    // Points beyond the last threshold stay at level 6.
    EXPECT_EQ(PlayerProgress::statusLevelFor(0), 1u);
    EXPECT_EQ(PlayerProgress::statusLevelFor(499), 1u);
    EXPECT_EQ(PlayerProgress::statusLevelFor(500), 2u);
    EXPECT_EQ(PlayerProgress::statusLevelFor(299999), 4u);
    EXPECT_EQ(PlayerProgress::statusLevelFor(3000000), 6u);
    EXPECT_EQ(PlayerProgress::statusLevelFor(90000000), 6u);
}

// A bet of 40.5 earns 41, and even a bet of zero earns 1.
TEST(PlayerProgressTest, SpinEarnsItsTotalBetRoundedUp) {
    EXPECT_EQ(PlayerProgress::experienceForBet(0.2 * 50), 10u);
    EXPECT_EQ(PlayerProgress::experienceForBet(0.1 * 3), 1u);
    EXPECT_EQ(PlayerProgress::experienceForBet(0.5 * 81), 41u);
    EXPECT_EQ(PlayerProgress::experienceForBet(0), 1u);
}

TEST(PlayerProgressTest, ExperienceFillsLevelsAndCarriesOver) {
    struct Case {
        unsigned level;
        std::uint64_t experience;
        std::uint64_t gained;
        LevelProgress expected;
    };
    // The expected values are level, experience left, levels gained, coins and status points. 399
    // stops one short of filling level 1, while 390 + 10 fills it exactly and leaves the next bar
    // at 0.
    const Case cases[] = {
        {1, 0, 399, {1, 399, 0, 0, 0}},
        {1, 390, 10, {2, 0, 1, 4, 5}},
        // 400 fills level 1 and 1200 level 2; 20 carry over into level 3.
        {1, 100, 1520, {3, 20, 2, 4 + 12, 10}},
        // Level 0 has an empty bar: such a player is moved to level 1 without a reward.
        {0, 0, 50, {1, 50, 0, 0, 0}},
    };
    for (const Case& item : cases) {
        const LevelProgress progress =
            PlayerProgress::addExperience(item.level, item.experience, item.gained);
        EXPECT_EQ(progress.level, item.expected.level);
        EXPECT_EQ(progress.experience, item.expected.experience);
        EXPECT_EQ(progress.levelsGained, item.expected.levelsGained);
        EXPECT_EQ(progress.rewardCoins, item.expected.rewardCoins);
        EXPECT_EQ(progress.rewardStatusPoints, item.expected.rewardStatusPoints);
    }
}

TEST(PlayerProgressTest, TheHighestLevelKeepsAFullBar) {
    const unsigned top = PlayerProgress::kMaxLevel;
    const std::uint64_t need = PlayerProgress::getUserUpgradeExp(top);
    // The gain would pass the need by 999, but the surplus is dropped: experience stops at the
    // full bar and no level is gained.
    const LevelProgress progress = PlayerProgress::addExperience(top, need - 1, 1000);
    EXPECT_EQ(progress.level, top);
    EXPECT_EQ(progress.experience, need);
    EXPECT_EQ(progress.levelsGained, 0u);
}

}  // namespace
}  // namespace server

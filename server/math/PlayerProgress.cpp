/*
 * Holds the formulas for player levels, status levels and their rewards. A bet is turned into
 * experience, and `addExperience` spends experience on levels one at a time, collecting the reward
 * of each. Experience counts from the start of the current level, not over the player's lifetime.
 */
#include "server/math/PlayerProgress.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace server {

std::uint64_t PlayerProgress::getUserUpgradeExp(unsigned level) {
    const double next = static_cast<double>(level) + 1.0;
    // Equals 200 x level x (level + 1): 400 at level 1, 1200 at level 2.
    return static_cast<std::uint64_t>(200.0 * next * next - 200.0 * next);
}

std::uint64_t PlayerProgress::getUserUpgradeRewardCoin(std::uint64_t exp) {
    return exp / 100;
}

std::uint32_t PlayerProgress::getUserUpgradeRewardStatusPoints(std::uint64_t exp) {
    const auto points = static_cast<std::uint32_t>(static_cast<double>(exp) * 0.0001);
    // The fraction is cut off before the floor of 5 applies: 1200 gives 0 and so 5, while 84000
    // gives 8.
    return std::max<std::uint32_t>(5, points);
}

std::uint32_t PlayerProgress::getUserStatusLevelPoints(unsigned statusLevel) {
    constexpr std::array<std::uint32_t, 7> kPoints = {0, 0, 500, 5000, 40000, 300000, 3000000};
    return statusLevel < kPoints.size() ? kPoints[statusLevel] : 0;
}

unsigned PlayerProgress::statusLevelFor(std::uint64_t statusPoints) {
    unsigned level = kFirstStatusLevel;
    // The level limit has to stay within the points table, since a level past it reads as 0 points
    // and any total would reach it.
    while (level < kMaxStatusLevel && statusPoints >= getUserStatusLevelPoints(level + 1)) {
        ++level;
    }
    return level;
}

std::uint64_t PlayerProgress::experienceForBet(double totalBet) {
    // Whole cents first, so that 0.2 x 50 lines earns 10 and not 11.
    const long long cents = std::llround(totalBet * 100.0);
    // Rounds up to whole units with a minimum of 1: a bet of 1.01 is 101 cents and earns 2.
    return static_cast<std::uint64_t>(std::max(1LL, (cents + 99) / 100));
}

LevelProgress PlayerProgress::addExperience(unsigned level, std::uint64_t experience,
                                            std::uint64_t gained) {
    LevelProgress progress;
    progress.level = std::clamp(level, kFirstLevel, kMaxLevel);
    progress.experience = experience + gained;
    // From level 1 with 1800 experience, 400 and then 1200 are spent, leaving 200 at level 3 with
    // 16 coins and 10 status points.
    while (progress.level < kMaxLevel) {
        const std::uint64_t need = getUserUpgradeExp(progress.level);
        if (progress.experience < need) {
            return progress;
        }
        progress.experience -= need;
        progress.rewardCoins += getUserUpgradeRewardCoin(need);
        progress.rewardStatusPoints += getUserUpgradeRewardStatusPoints(need);
        ++progress.level;
        ++progress.levelsGained;
    }
    // Reached only at the top level, where experience stops at one full level's worth and buys
    // nothing more.
    progress.experience = std::min(progress.experience, getUserUpgradeExp(kMaxLevel));
    return progress;
}

}  // namespace server

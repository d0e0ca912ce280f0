#pragma once

#include <cstdint>

namespace server {

// A player's level after experience was added, with what the completed levels earned.
struct LevelProgress {
    unsigned level = 1;
    // Experience inside `level`, from 0 to below `getUserUpgradeExp(level)`.
    std::uint64_t experience = 0;
    unsigned levelsGained = 0;
    std::uint64_t rewardCoins = 0;
    std::uint64_t rewardStatusPoints = 0;
};

// The level and status formulas the client shows, and the rules that move a player along them:
// a spin earns its total bet (rounded up to a whole coin) as experience; experience fills the
// bar of the current level and the rest carries over; every level completed pays coins and
// status points; the status level follows the status points held.
class PlayerProgress {
public:
    // New players start here; level 0 has an empty bar and is never played.
    static constexpr unsigned kFirstLevel = 1;
    static constexpr unsigned kMaxLevel = 9999;
    static constexpr unsigned kFirstStatusLevel = 1;
    static constexpr unsigned kMaxStatusLevel = 6;

    // The experience that fills the bar of `level`: 200 * level * (level + 1).
    static std::uint64_t getUserUpgradeExp(unsigned level);
    // Coins for completing a level whose bar holds `exp`.
    static std::uint64_t getUserUpgradeRewardCoin(std::uint64_t exp);
    // Status points for completing a level whose bar holds `exp`: at least 5.
    static std::uint32_t getUserUpgradeRewardStatusPoints(std::uint64_t exp);
    // Status points needed for `statusLevel` (2 to 6); 0 for any other level.
    static std::uint32_t getUserStatusLevelPoints(unsigned statusLevel);

    static unsigned statusLevelFor(std::uint64_t statusPoints);
    static std::uint64_t experienceForBet(double totalBet);
    // Adds `gained` to a player at `level` with `experience` in its bar. At the highest level
    // the bar fills up and stays full.
    static LevelProgress addExperience(unsigned level, std::uint64_t experience,
                                       std::uint64_t gained);
};

}  // namespace server

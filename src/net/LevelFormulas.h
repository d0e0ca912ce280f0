#pragma once

#include <cstdint>

// The level and status rules of the player's progress. Pure; results that would not fit their
// type (absurd levels or experience) are the type's largest value.
class LevelFormulas {
public:
    LevelFormulas() = delete;

    // The experience that fills the bar of `level`: 200 * level * (level + 1).
    static std::uint64_t getUserUpgradeExp(unsigned level);
    // The coins a completed level of `exp` experience rewards: exp / 100.
    static std::uint64_t getUserUpgradeRewardCoin(std::uint64_t exp);
    // The status points a completed level rewards: exp * 0.0001, at least 5.
    static std::uint32_t getUserUpgradeRewardStatusPoints(std::uint64_t exp);
    // The status points that reach `statusLevel` (2 to 6); 0 for every other level.
    static std::uint32_t getUserStatusLevelPoints(unsigned statusLevel);
};

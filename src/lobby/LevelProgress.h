#pragma once

#include <cstdint>

// The numbers the level bar and the level popups show for a level and its experience, from
// the record's level formulas. A need of 0 (level 0, the empty record) shows an empty bar and
// nothing missing; experience beyond the need fills the bar to 100 % and misses nothing.
struct LevelProgress {
    unsigned level = 0;
    // The experience that fills this level's bar.
    std::uint64_t need = 0;
    // 0 to 100.
    float percent = 0.0f;
    std::uint64_t missingExp = 0;
    // The reward of completing `need`.
    std::uint64_t rewardCoins = 0;
    std::uint32_t rewardStatusPoints = 0;

    // The level being filled, with the reward of its completion.
    static LevelProgress ofLevel(unsigned level, std::uint64_t exp);
    // The reward that came with reaching `level`: that of the level before it (none for 0).
    static LevelProgress justReached(unsigned level);
    // x / need as a percentage, capped at 100; 0 for a need of 0.
    static float percentOf(std::uint64_t exp, std::uint64_t need);
    // The level digits' scale: 1 below level 100, 0.8 from there on.
    static float digitScale(unsigned level);
};

#pragma once

#include <cstdint>
#include <string>

// What the status page shows for the record's status level and points: the level clamped to
// 1..6 and, below the top level, the way to the next one.
struct StatusProgress {
    static constexpr unsigned kLowestShown = 1;
    static constexpr unsigned kHighest = 6;

    unsigned shownLevel = kLowestShown;
    std::uint64_t points = 0;
    bool isHighest = false;
    // Below the highest level: the points that reach the next level, the part of them gained
    // (floor, 0 to 100) and the points still missing (0 when the points passed the need).
    std::uint64_t nextLevelPoints = 0;
    float percent = 0.0f;
    std::uint64_t missingPoints = 0;

    static StatusProgress of(unsigned statusLevel, std::uint64_t points);
    // The status level clamped to the pictures there are (1..6).
    static unsigned shownLevelOf(unsigned statusLevel);
    // The bar's caption, "50%".
    std::string percentText() const;
};

#pragma once

#include <cstdint>
#include <optional>

#include "server/math/ThemeInfo.h"

namespace server {

// The timetable of the scheduled tournament rounds and the size of their pools
// (docs/game-rules.md "Tournaments"). Every theme runs a round in each hour-long period,
// followed by a break; the themes' periods are staggered so that one theme at a time pauses.
// Everything follows from the clock alone, so every server instance agrees on it.
class TournamentSchedule {
public:
    static constexpr std::int64_t kPeriodSeconds = 3600;
    static constexpr std::int64_t kRoundSeconds = 3000;
    // Theme n's periods start (n - 1) times this long after the hour.
    static constexpr std::int64_t kThemeOffsetSeconds = 600;
    // The seed of a pool: this many spins at full lines and the theme's lowest bet.
    static constexpr std::int64_t kSeedSpins = 1000;
    // Parts per million of every bet placed in a round that go to its pool.
    static constexpr std::int64_t kBetSharePerMillion = 20'000;

    // One scheduled round of a theme: its slot number and its start and end.
    struct Slot {
        std::int64_t number = 0;
        std::int64_t startsAt = 0;
        std::int64_t endsAt = 0;
    };

    // The slot whose round covers `now`, or nothing during the theme's break.
    static std::optional<Slot> slotAt(int gid, std::int64_t now);
    // The fixed part of a round's pool, in millionths of a coin.
    static std::int64_t seedPool(const ThemeInfo& theme);
    // The pool of a round with this seed and these bets placed in it (millionths of a coin),
    // rounded down to whole coins.
    static std::int64_t pool(std::int64_t seedMicros, std::int64_t betMicros);
};

}  // namespace server

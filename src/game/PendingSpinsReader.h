#pragma once

#include <optional>

#include "game/PendingSpins.h"
#include "ui/ScreenConnection.h"

// Reads the answer of "loadscatterandbonus": a bonus game counts when "bcapital" is an integer
// above 0 and "bbet" a floating-point number above 0; free spins when "snum" is an integer.
// Nothing for a failed answer.
class PendingSpinsReader {
public:
    PendingSpinsReader() = delete;

    static std::optional<PendingSpins> read(const ScreenConnection::Answer& answer);
};

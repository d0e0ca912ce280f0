#pragma once

#include <cstdint>
#include <vector>

#include "server/math/Window.h"

namespace server {

// A winning line of a spin: its index in the payline table and what it pays in bets per line.
struct LineWin {
    int line = 0;
    int pay = 0;
};

// Everything one spin decides: the symbols to show, the winning lines and what was won besides.
struct SpinOutcome {
    Window window;
    std::vector<LineWin> wins;
    // Sum of the line pays, in bets per line.
    int linePay = 0;
    int scatters = 0;
    int bonusSymbols = 0;
    int freeSpins = 0;
    // Chips of the bonus game this spin won; 0 when none.
    int bonusChips = 0;
    bool bigWin = false;

    std::vector<int> winningLines() const;
    // The coins the lines won, in millionths of a coin like the bet per line.
    std::int64_t prizeMicros(std::int64_t betPerLineMicros) const {
        return linePay * betPerLineMicros;
    }
};

}  // namespace server

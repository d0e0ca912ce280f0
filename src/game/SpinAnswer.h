#pragma once

#include <string>
#include <vector>

#include "game/SpinStateMachine.h"

// The server's answer to "spin", read into plain values.
struct SpinAnswer {
    // What decides the spin's fate (transport, "code", the 15 symbols).
    SpinStateMachine::Answer verdict;
    // The 15 symbols, cell index = row * 5 + reel, numbered from 0 as the server does.
    std::vector<int> symbols;
    bool bigWin = false;
    // Above 0: a bonus game was won.
    int capital = 0;
    int freeSpins = 0;
    double prize = 0;
    // The winning lines, as indexes into the payline table.
    std::vector<int> lines;
};

#pragma once

#include <string>

// One past tournament result of the player.
struct History {
    int gid = 0;
    // The prize won, already printed with two decimals.
    std::string prize;
    std::string place;
    // Unix time of the round.
    long date = 0;
};

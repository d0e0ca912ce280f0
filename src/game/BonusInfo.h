#pragma once

#include <string>

// The state of an unfinished bonus game as "loadscatterandbonus" reports it; the fields keep
// the answer's names. The game scene opens BonusLayer with it.
struct BonusInfo {
    int gid = 0;
    // Chips held and not placed.
    int bcapital = 0;
    // Coin value of one chip.
    float bbet = 0.0f;
    // The chips on the eight items while free plays are due ("n1,...,n8,"); "" otherwise.
    std::string belems;
    // Free plays still due.
    int bfreenum = 0;
    // Chips won so far.
    int bwin = 0;
};

#pragma once

#include <optional>
#include <string>

// What "loadscatterandbonus" tells of a theme: a bonus game left to play and free spins left,
// with the lines and bet they were won with.
struct PendingSpins {
    struct BonusGame {
        int capital = 0;
        float bet = 0;
        std::string elements;
        int freePlays = 0;
        int win = 0;
    };

    std::optional<BonusGame> bonus;
    std::optional<int> freeSpins;
    std::optional<int> lineCount;
    std::optional<double> bet;
};

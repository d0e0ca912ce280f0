#pragma once

#include <string>

// One entry of a leaderboard; its place is its position in the list plus one.
struct Rank {
    // "1" marks the player's own entry.
    std::string self;
    // The picture URL.
    std::string image;
    std::string name;
    // The value, printed as the board's category prints it.
    std::string value;
};

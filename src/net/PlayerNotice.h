#pragma once

#include <string>

// A notice of the connection keeper about another player's big win or tournament prize.
struct PlayerNotice {
    // The other player's code, as the server shows players to each other.
    std::string ucode;
    // The player's nickname, or the guest name with `ucode` when the nickname is empty.
    std::string displayName;
    std::string nid;
    bool bigWin = false;
    double prize = 0.0;
};

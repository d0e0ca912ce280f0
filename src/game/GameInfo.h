#pragma once

#include <string>

// The record that opens a game: the theme, its symbol count, the most lines a player may bet on
// and the bets per line as the server sends them ("1,2,5,10").
struct GameInfo {
    int gid = 0;
    int elemnum = 0;
    int maxline = 0;
    std::string betitems;
};

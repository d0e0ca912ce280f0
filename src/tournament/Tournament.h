#pragma once

#include <string>

// One running tournament of the list: a theme's round with its pool, players and time.
struct Tournament {
    int gid = 0;
    // The pool as the server writes it, shown unchanged.
    std::string prize;
    // Seconds left.
    long count = 0;
    // The round's full length in seconds.
    long total = 0;
    std::string players;
};

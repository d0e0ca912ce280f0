#pragma once

#include <cstdint>

#include "server/store/Transaction.h"

namespace server {

// What one spin (paid or free) or one paid-out bonus game brought a player in a theme.
struct TournamentPlay {
    std::int64_t playerId = 0;
    int gid = 0;
    // What the play cost the player, in millionths of a coin (0 for free spins and bonus games).
    std::int64_t betMicros = 0;
    std::int64_t prizeMicros = 0;
    std::int64_t now = 0;
};

// Counts plays in the theme's running tournament: a play enters the player, its prize adds to
// the player's score and its bet to the round's pool (docs/game-rules.md "Tournaments"). The
// spin and bonus services call it inside the transaction that settles the play, so that the
// score commits with the coins.
class TournamentScoring {
public:
    static void addPlay(Transaction& transaction, const TournamentPlay& play);
};

}  // namespace server

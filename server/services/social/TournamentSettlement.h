#pragma once

#include <cstdint>
#include <string_view>

#include "server/store/Store.h"
#include "server/store/social/TournamentRoundRepository.h"

namespace server {

// Pays out the rounds that have ended: every place of the prize table with a positive score
// gets its share of the pool, credited with its ledger row and its result (the "rid" the
// player is told about) in the one transaction that marks the round settled, so that a round
// pays exactly once whichever server instance settles it. The winner of each round is also
// told to the other players.
class TournamentSettlement {
public:
    static constexpr std::string_view kLedgerReason = "tournament_prize";

    // Settles every round that has ended by `now`; false when the store failed.
    static bool settleDue(Store& store, std::int64_t now);
    // Settles one ended round inside the caller's transaction; false when it was settled
    // already, and then nothing is paid.
    static bool settle(Transaction& transaction, const TournamentRound& round, std::int64_t now);
};

}  // namespace server

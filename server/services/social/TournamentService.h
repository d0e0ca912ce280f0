#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "server/services/Outcome.h"
#include "server/store/Transaction.h"
#include "server/store/social/TournamentEntryRepository.h"
#include "server/store/social/TournamentResultRepository.h"
#include "server/store/social/TournamentRoundRepository.h"

namespace server {

// A running round as the tournament lists show it.
struct TournamentView {
    TournamentRound round;
    std::int64_t players = 0;
    // Millionths of a coin, whole coins.
    std::int64_t pool = 0;
};

// The in-game panel of one theme: its running round (if any), the leading places and the
// player's own standing.
struct TournamentBoard {
    std::optional<TournamentView> tournament;
    std::vector<TournamentStanding> leaders;
    std::optional<TournamentStanding> own;
};

// What the tournament screens read (docs/game-rules.md "Tournaments").
class TournamentService {
public:
    static constexpr int kLeaders = 10;
    static constexpr int kHistoryLength = 50;

    // The running round of every theme that has one, in theme order.
    static std::vector<TournamentView> runningRounds(Transaction& transaction, std::int64_t now);
    static Outcome<TournamentBoard> board(Transaction& transaction, int gid, std::int64_t playerId,
                                          std::int64_t now);
    static std::vector<TournamentHistoryEntry> history(Transaction& transaction,
                                                       std::int64_t playerId);

private:
    static TournamentView view(Transaction& transaction, const TournamentRound& round);
};

}  // namespace server

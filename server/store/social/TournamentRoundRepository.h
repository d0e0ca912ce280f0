#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "server/store/Transaction.h"

namespace server {

// One tournament round of a theme. A scheduled round the schedule has not stored yet (nobody
// has played in it) has id 0.
struct TournamentRound {
    std::int64_t id = 0;
    int gid = 0;
    // The slot of the theme's timetable; nothing for a round an operator started.
    std::optional<std::int64_t> slot;
    std::int64_t startsAt = 0;
    std::int64_t endsAt = 0;
    std::int64_t seedPool = 0;
    std::int64_t settledAt = 0;
};

// The SQL of the tournament_rounds table.
class TournamentRoundRepository {
public:
    // The round of the theme that runs at `now` (the latest started one if several do).
    static std::optional<TournamentRound> running(Transaction& transaction, int gid,
                                                  std::int64_t now);
    static bool slotStored(Transaction& transaction, int gid, std::int64_t slot);
    // Stores a scheduled round unless its slot is stored already; the slot's round either way.
    static std::optional<TournamentRound> storeScheduled(Transaction& transaction,
                                                         const TournamentRound& round);
    // Stores a round without a slot; its id.
    static std::optional<std::int64_t> storeManual(Transaction& transaction,
                                                   const TournamentRound& round);
    // Moves a running round's end to `endsAt`; false when it was not running then.
    static bool end(Transaction& transaction, std::int64_t roundId, std::int64_t endsAt);
    // Whether some round has ended and is not settled yet.
    static bool anyDue(Transaction& transaction, std::int64_t now);
    // Rounds that have ended and are not settled, the earliest end first.
    static std::vector<TournamentRound> due(Transaction& transaction, std::int64_t now);
    // Marks the round settled with its final pool; false when it already was (by another
    // server instance), in which case nothing must be paid again.
    static bool claimSettlement(Transaction& transaction, std::int64_t roundId,
                                std::int64_t poolMicros, std::int64_t now);

private:
    static TournamentRound fromRow(const SqlRow& row);
};

}  // namespace server

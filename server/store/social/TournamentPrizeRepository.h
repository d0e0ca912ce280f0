#pragma once

#include <cstdint>

#include "server/store/Transaction.h"

namespace server {

// The SQL of the tournament_prizes table: what each place range of a settled round paid.
class TournamentPrizeRepository {
public:
    static void record(Transaction& transaction, std::int64_t roundId, int firstPlace,
                       int lastPlace, std::int64_t prizePerPlace);
};

}  // namespace server

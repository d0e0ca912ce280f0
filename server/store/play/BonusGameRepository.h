#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/math/BonusGame.h"
#include "server/store/Transaction.h"

namespace server {

// One bonus play as stored; the final play is the record its payout's ledger row refers to.
struct BonusPlayRecord {
    std::int64_t playerId = 0;
    int gid = 0;
    BonusStake stake;
    bool freePlay = false;
    int box = 0;
    int prize = 0;
    int freePlaysWon = 0;
    bool final = false;
    // Millionths of a coin paid with the final play.
    std::int64_t coinsPaid = 0;
    std::int64_t createdAt = 0;
};

// The SQL of the bonus_games and bonus_plays tables.
class BonusGameRepository {
public:
    // The player's unfinished bonus game in the theme.
    static std::optional<BonusState> find(Transaction& transaction, std::int64_t playerId, int gid);
    static void save(Transaction& transaction, std::int64_t playerId, int gid,
                     const BonusState& state, std::int64_t now);
    static void remove(Transaction& transaction, std::int64_t playerId, int gid);
    // Stores the play; its id.
    static std::optional<std::int64_t> recordPlay(Transaction& transaction,
                                                  const BonusPlayRecord& play);
};

}  // namespace server

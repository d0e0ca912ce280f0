#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/store/Transaction.h"

namespace server {

// A big win or tournament prize of a player, told to the others.
struct PlayerNotice {
    static constexpr int kBigWin = 1;
    static constexpr int kTournamentPrize = 2;

    std::int64_t noticeId = 0;
    std::int64_t playerId = 0;
    std::string nickname;
    int kind = kBigWin;
    std::int64_t prize = 0;
};

// The SQL of the notices table.
class NoticeRepository {
public:
    // Records a notice; its id (the "nid").
    static std::optional<std::int64_t> add(Transaction& transaction, std::int64_t playerId,
                                           int kind, std::int64_t prize, std::int64_t now);
    // The newest notice created at or after `since` that is not about `excludedPlayerId`.
    static std::optional<PlayerNotice> newest(Transaction& transaction, std::int64_t since,
                                              std::int64_t excludedPlayerId);
    // Drops the notices created before `before`; how many.
    static std::int64_t purge(Transaction& transaction, std::int64_t before);
};

}  // namespace server

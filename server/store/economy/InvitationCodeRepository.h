#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/Transaction.h"

namespace server {

// The SQL of the players' public invitation codes, one per player.
class InvitationCodeRepository {
public:
    static std::optional<std::string> codeOf(Transaction& transaction, std::int64_t playerId);
    static std::optional<std::int64_t> playerOf(Transaction& transaction, std::string_view code);
    // False when the player already has a code or another player holds this one.
    static bool insert(Transaction& transaction, std::int64_t playerId, std::string_view code);
};

}  // namespace server

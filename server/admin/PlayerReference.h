#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/store/Transaction.h"

namespace server {

// How operators name a player: the ID code ("K7P2QX9M") or the public number ("#42").
class PlayerReference {
public:
    static constexpr const char* kHelp = "Player: ID code, or #N for the public number";

    // The player's public number, or nothing when no player answers to the reference.
    static std::optional<std::int64_t> resolve(Transaction& transaction,
                                               std::string_view reference);
};

}  // namespace server

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/store/Transaction.h"
#include "server/store/players/Passport.h"
#include "server/store/players/PlayerRecord.h"

namespace server {

// The SQL of the players table.
class PlayerRepository {
public:
    static std::optional<std::int64_t> findByIdCode(Transaction& transaction,
                                                    std::string_view idCode);
    static std::optional<std::int64_t> findByPassport(Transaction& transaction, int passportType,
                                                      std::string_view account);
    static bool idCodeTaken(Transaction& transaction, std::string_view idCode);
    // A new player with no coins (the starting coins arrive through the ledger); its id.
    static std::optional<std::int64_t> create(Transaction& transaction, std::string_view idCode,
                                              const Passport& passport, std::int64_t now);
    static void updateProfile(Transaction& transaction, std::int64_t playerId,
                              const Passport& passport, std::int64_t now);
    static std::optional<PlayerRecord> load(Transaction& transaction, std::int64_t playerId);
};

}  // namespace server

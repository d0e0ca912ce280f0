#pragma once

#include <cstdint>
#include <string_view>

#include "server/store/Transaction.h"

namespace server {

// The SQL of the code_attempts table: codes a player typed that named nothing.
class CodeAttemptRepository {
public:
    static constexpr std::string_view kInvitation = "invitation";
    static constexpr std::string_view kRedeem = "redeem";

    static void record(Transaction& transaction, std::int64_t playerId, std::string_view kind,
                       std::int64_t now);
    static std::int64_t countSince(Transaction& transaction, std::int64_t playerId,
                                   std::string_view kind, std::int64_t since);
};

}  // namespace server

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/Transaction.h"

namespace server {

// An account of the development identity provider.
struct DevIdentity {
    std::string userId;
    std::string name;
};

// The SQL of the development identity provider's accounts and access tokens.
class DevIdentityRepository {
public:
    // Stores the account unless its user id exists; the name stored under the id either way.
    static std::optional<std::string> store(Transaction& transaction, const DevIdentity& identity,
                                            std::int64_t now);
    static std::optional<DevIdentity> find(Transaction& transaction, std::string_view userId);
    static void addToken(Transaction& transaction, std::string_view tokenDigest,
                         std::string_view userId, std::int64_t expiresAt);
    // Drops the account's expired tokens and all but its `keep` newest others besides
    // `keptDigest`; how many.
    static std::int64_t trimTokens(Transaction& transaction, std::string_view userId,
                                   std::string_view keptDigest, int keep, std::int64_t now);
    // The owner of an unexpired token, by the token's digest.
    static std::optional<std::string> tokenOwner(Transaction& transaction,
                                                 std::string_view tokenDigest, std::int64_t now);
    // Every account but `userId`, by name.
    static std::vector<DevIdentity> others(Transaction& transaction, std::string_view userId,
                                           int limit);
    // Drops the tokens that expired before `now`; how many.
    static std::int64_t purgeTokens(Transaction& transaction, std::int64_t now);
};

}  // namespace server

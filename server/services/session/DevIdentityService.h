#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/services/Outcome.h"
#include "server/store/Store.h"
#include "server/store/players/DevIdentityRepository.h"

namespace server {

// A signed-in account of the development identity provider and its access token.
struct DevSession {
    DevIdentity identity;
    std::string accessToken;
    std::int64_t expiresIn = 0;
};

// The development identity provider that stands in for the social login on desktop and in
// tests (docs/protocol.md "Development identity provider"): whoever gives a name is that
// name's account, whose user identifier follows from the name alone, so that it is the same
// on every server and database. The Graph-like reads need an access token of the account.
class DevIdentityService {
public:
    static constexpr std::size_t kMaxNameBytes = 64;
    static constexpr std::int64_t kTokenSeconds = 24 * 3600;
    // Tokens an account holds at most; a login beyond them drops the oldest, so that logins
    // without end cannot fill the table.
    static constexpr int kMaxTokensPerIdentity = 10;
    static constexpr int kMaxFriends = 100;

    // Signs in as `name` (1 to 64 bytes, no blank at either end; the caller has checked that it
    // is UTF-8 without control characters), creating the account on first use, and issues a
    // fresh token.
    static Outcome<DevSession> login(Store& store, std::string_view name, std::int64_t now);
    // The account `userId` when `accessToken` is one of its unexpired tokens. Failures are
    // "invalid_token" (unknown or expired) and "foreign_token" (another account's).
    static Outcome<DevIdentity> authorize(Store& store, std::string_view userId,
                                          std::string_view accessToken, std::int64_t now);
    // The same check inside a transaction that is open already (the game's login).
    static Outcome<DevIdentity> authorize(Transaction& transaction, std::string_view userId,
                                          std::string_view accessToken, std::int64_t now);
    // The account's friends: every other account.
    static Outcome<std::vector<DevIdentity>> friends(Store& store, const DevIdentity& identity);

    // 16 decimal digits derived from the name's SHA-256.
    static std::string userIdFor(std::string_view name);

private:
    static bool isValidName(std::string_view name);
    static std::string freshToken();
};

}  // namespace server

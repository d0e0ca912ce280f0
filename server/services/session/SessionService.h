#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/base/Coins.h"
#include "server/services/Outcome.h"
#include "server/store/Store.h"
#include "server/store/players/Passport.h"
#include "server/store/players/PlayerRecord.h"

namespace server {

struct LoginResult {
    std::string idCode;
    std::int64_t joinTime = 0;
    bool newPlayer = false;
};

// The player record with what the record load adds from the VIP and bank tables.
struct RecordLoad {
    PlayerRecord record;
    bool bankActive = false;
    // The highest active VIP type, 0 for none.
    int vipType = 0;
};

// Opening a session: the device greeting, sign-in by passport and the player-record load.
class SessionService {
public:
    static constexpr std::int64_t kStartingCoins = Coins::fromWhole(100'000);
    // A device's last-seen time is refreshed at most this often, so that the handshake, sent
    // every 10 seconds by every client, rarely writes.
    static constexpr std::int64_t kDeviceRefreshSeconds = 3600;

    // Whether the device of a handshake is new or its last-seen time due a refresh; nothing when
    // the store failed.
    static std::optional<bool> deviceNoteDue(Store& store, std::string_view deviceId,
                                             std::int64_t now);
    // Notes the device as seen now; false when the store failed.
    static bool noteDevice(Store& store, std::string_view deviceId, std::int64_t now);

    // Finds the player of the passport, or creates one with the starting coins (credited
    // through the ledger), refreshes the profile the passport brings and records the login.
    // Guests keep no nickname or picture: other players see them by the guest name.
    static Outcome<LoginResult> login(Transaction& transaction, const Passport& passport,
                                      std::int64_t now);

    static Outcome<RecordLoad> loadRecord(Transaction& transaction, std::string_view idCode,
                                          std::int64_t now);

private:
    static Outcome<std::string> freshIdCode(Transaction& transaction);
};

}  // namespace server

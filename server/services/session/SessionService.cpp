/*
 * Carries out the steps of opening a session against the store. The device functions take the
 * store and open their own transactions, while login and loadRecord work inside the caller's, so
 * their reads and writes belong to one unit. Login hands out the ID code by which loadRecord later
 * finds the same player.
 */
#include "server/services/session/SessionService.h"

#include "server/services/economy/TimeBonusService.h"
#include "server/services/session/IdCodeGenerator.h"
#include "server/store/economy/Ledger.h"
#include "server/store/players/DeviceRepository.h"
#include "server/store/players/LoginRepository.h"
#include "server/store/players/MembershipRepository.h"
#include "server/store/players/PlayerRepository.h"

namespace server {
namespace {

// Collisions among 32^13 codes are rare; a few draws make a failure practically impossible.
constexpr int kIdCodeAttempts = 8;

}  // namespace

// Only reads, so that a caller can skip the write of noteDevice when nothing is due. A device last
// seen at 1000 is due again from 4600 on.
std::optional<bool> SessionService::deviceNoteDue(Store& store, std::string_view deviceId,
                                                  std::int64_t now) {
    bool due = true;
    const bool read = store.read([&](Transaction& transaction) {
        const auto lastSeen = DeviceRepository::lastSeen(transaction, deviceId);
        due = !lastSeen || now - *lastSeen >= kDeviceRefreshSeconds;
        return true;
    });
    // An empty result means the read failed and differs from false, which means that no refresh is
    // due.
    return read ? std::optional<bool>(due) : std::nullopt;
}

bool SessionService::noteDevice(Store& store, std::string_view deviceId, std::int64_t now) {
    return store.write([&](Transaction& transaction) {
        DeviceRepository::markSeen(transaction, deviceId, now);
        return true;
    });
}

Outcome<LoginResult> SessionService::login(Transaction& transaction, const Passport& signIn,
                                           std::int64_t now) {
    Passport passport = signIn;
    // Blanked in a copy before the branches below, so that both the profile update and the
    // creation of a player get the empty fields.
    if (passport.type == Passport::kGuest) {
        passport.nickname.clear();
        passport.pictureUrl.clear();
    }
    if (auto playerId =
            PlayerRepository::findByPassport(transaction, passport.type, passport.account)) {
        PlayerRepository::updateProfile(transaction, *playerId, passport, now);
        LoginRepository::record(transaction, *playerId, passport.type, passport.platform, false,
                                now);
        // Loaded for the ID code and the join time, which the passport does not carry; the client
        // gets the stored ones back, not new ones.
        auto record = PlayerRepository::load(transaction, *playerId);
        if (!record) {
            return Outcome<LoginResult>::failure("store_failed");
        }
        return Outcome<LoginResult>::success({record->idCode, record->joinTime, false});
    }
    // The code is drawn before the player is created, because the new row is stored with it.
    auto idCode = freshIdCode(transaction);
    if (!idCode) {
        return Outcome<LoginResult>::failure(idCode.reason());
    }
    // The order matters: the ledger books the starting coins on the id that create returns. If
    // either step fails, login reports a failure although the row may already be written in this
    // transaction, so the caller decides what becomes of it.
    const auto playerId = PlayerRepository::create(transaction, *idCode, passport, now);
    if (!playerId ||
        !Ledger::changeCoins(transaction, *playerId, kStartingCoins, "signup", "", now)) {
        return Outcome<LoginResult>::failure("store_failed");
    }
    LoginRepository::record(transaction, *playerId, passport.type, passport.platform, true, now);
    return Outcome<LoginResult>::success({*idCode, now, true});
}

Outcome<RecordLoad> SessionService::loadRecord(Transaction& transaction, std::string_view idCode,
                                               std::int64_t now) {
    const auto playerId = PlayerRepository::findByIdCode(transaction, idCode);
    if (!playerId) {
        return Outcome<RecordLoad>::failure("unknown_player");
    }
    // The player was just found in this transaction, so a missing record counts as a store failure
    // and not as an unknown player.
    auto record = PlayerRepository::load(transaction, *playerId);
    if (!record) {
        return Outcome<RecordLoad>::failure("store_failed");
    }
    // The lobby offers the day's remaining time bonuses from this count.
    record->freeCoinCount = TimeBonusService::countOnDay(*record, now);
    // The record is moved away here, so the day's count has to be set before this, and the lookups
    // after it use playerId.
    RecordLoad load{std::move(*record), MembershipRepository::hasActiveBank(transaction, *playerId),
                    MembershipRepository::activeVipType(transaction, *playerId, now)};
    return Outcome<RecordLoad>::success(std::move(load));
}

Outcome<std::string> SessionService::freshIdCode(Transaction& transaction) {
    // Each attempt draws a whole new code and checks it against the stored ones; after eight taken
    // codes in a row the caller gets a failure, never a duplicate.
    for (int attempt = 0; attempt < kIdCodeAttempts; ++attempt) {
        std::string code = IdCodeGenerator::generate();
        if (!PlayerRepository::idCodeTaken(transaction, code)) {
            return Outcome<std::string>::success(std::move(code));
        }
    }
    return Outcome<std::string>::failure("id_codes_exhausted");
}

}  // namespace server

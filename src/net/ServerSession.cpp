/*
 * Sends the handshake, login and record-load requests and applies their answers. A handshake
 * answer sets ServerClock and schedules the next handshake. changePassport() stores a new account
 * and goes on to login(), whose accepted answer stores the ID and goes on to loadInfo(); one Done
 * callback travels down that chain. Login and load answers are checked against the account or ID
 * they were sent for, because either may change while a request is out.
 */
#include "net/ServerSession.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/UnixClock.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "net/ApplicationTimers.h"
#include "net/CipherUtils.h"
#include "net/DeviceHooks.h"
#include "net/PlayerRecord.h"
#include "net/RecordEvents.h"
#include "net/RecordSaveBatch.h"
#include "net/ServerClock.h"
#include "net/ServerTransport.h"
#include "net/SessionAnswers.h"

namespace {

constexpr std::string_view kLogCategory = "session";

std::int64_t unixNow() {
    return engine::UnixClock::current().nowSeconds();
}

// Done may be empty, and calling an empty std::function would throw.
void report(const ServerSession::Done& done, bool ok) {
    if (done) {
        done(ok);
    }
}

void restartKeepHandshake(bool transportSucceeded) {
    ApplicationTimers::schedule([](float) { ServerSession::serverHandshake(); },
                                ServerSession::kKeepHandshakeKey,
                                transportSucceeded ? ServerSession::kHandshakeIntervalSeconds
                                                   : ServerSession::kHandshakeRetrySeconds);
}

void onHandshakeAnswer(bool ok, const std::string& json, std::int64_t sentLt) {
    ServerClock& clock = ServerClock::getInstance();
    // Makes the time unknown first, so a failed or rejected answer does not leave the old time
    // running.
    clock.start(0);
    if (ok) {
        if (const auto serverTime =
                SessionAnswers::handshakeTime(json, DeviceHooks::deviceUID(), sentLt, unixNow())) {
            clock.start(*serverTime);
        }
    }
    // Passes the transport's result, not the clock's state: an answer that arrived but gave no
    // valid time waits the normal interval, not the retry one.
    restartKeepHandshake(ok);
}

// The account a login was sent for; its answer counts only while that account is still stored.
struct LoginAccount {
    PassportType type;
    std::string account;

    static LoginAccount stored() {
        return {PlayerRecord::getPassportType(), PlayerRecord::getPassportAccount()};
    }
    // Compares type and account together, so the same account text under another passport type
    // does not match.
    bool operator==(const LoginAccount&) const = default;
};

void onLoginAnswer(bool ok, const std::string& json, std::int64_t sentLt,
                   const LoginAccount& sentFor, ServerSession::Done done) {
    const std::optional<SessionAnswers::Login> login =
        ok ? SessionAnswers::login(json, sentLt, unixNow()) : std::nullopt;
    // Without the second test, a late answer would write its ID into the record of an account
    // chosen since.
    if (!login || LoginAccount::stored() != sentFor) {
        report(done, false);
        return;
    }
    RecordSaveBatch batch;
    const bool stored =
        PlayerRecord::setJoinTime(login->joinTime) && PlayerRecord::setIDCode(login->idCode);
    // commit() stands first so that it runs even when a setter failed. The two results differ: one
    // is the save, the other the setters.
    if (!batch.commit() || !stored) {
        report(done, false);
        return;
    }
    // Has to follow the commit, because loadInfo() reads the ID just stored. It also takes over
    // reporting to done.
    ServerSession::loadInfo(std::move(done), true);
}

bool applyPlayer(const SessionAnswers::PlayerValues& player) {
    bool stored = true;
    // Collects the results without stopping: after one failure the remaining fields are still
    // written, but the total stays false.
    const auto apply = [&stored](bool result) { stored = result && stored; };
    // Has to be read before the level is set, or the comparison below would never find a rise.
    // With 4 stored and 5 in the answer, the experience is set as a level-up; an answer without a
    // level never counts as one.
    const unsigned levelBefore = PlayerRecord::getUserLevel();
    // Here and below, a value absent from the answer leaves the stored field as it is.
    if (player.level) {
        apply(PlayerRecord::setUserLevel(*player.level));
    }
    if (player.exp) {
        apply(PlayerRecord::setUserExp(*player.exp, player.level && levelBefore < *player.level));
    }
    if (player.coins) {
        apply(PlayerRecord::setUserCoins(*player.coins));
    }
    if (player.statusLevel) {
        apply(PlayerRecord::setUserStatusLevel(*player.statusLevel));
    }
    if (player.statusPoints) {
        apply(PlayerRecord::setUserStatusPoints(*player.statusPoints));
    }
    if (player.dailyReward) {
        apply(PlayerRecord::setDailyReward(*player.dailyReward));
    }
    if (player.videoReward) {
        apply(PlayerRecord::setVideoReward(*player.videoReward));
    }
    if (player.freeCoinDate) {
        apply(PlayerRecord::setFreeCoinDate(*player.freeCoinDate));
    }
    if (player.freeCoinCount) {
        apply(PlayerRecord::setFreeCoinCount(*player.freeCoinCount));
    }
    if (player.lotteryPurchased) {
        apply(PlayerRecord::setLotteryPurchased(*player.lotteryPurchased));
    }
    if (player.shareDate) {
        apply(PlayerRecord::setShareDate(*player.shareDate));
    }
    if (player.rateVersion) {
        apply(PlayerRecord::setRateVersion(*player.rateVersion));
    }
    if (player.shareVersion) {
        apply(PlayerRecord::setShareVersion(*player.shareVersion));
    }
    return stored;
}

// One durable save for the whole answer. The server's record is the truth: its values stand
// and their events go out even when the save fails; the next save writes them.
bool applyRecordLoad(const SessionAnswers::RecordLoad& load) {
    RecordSaveBatch batch(RecordSaveBatch::OnFailedSave::BroadcastEvents);
    bool stored = PlayerRecord::setBankActive(load.bankActive);
    // The setter stands left of && so that it runs even when an earlier one failed.
    stored = PlayerRecord::setVIPInfo(load.vipInfo) && stored;
    stored = PlayerRecord::setVIPType(load.vipType) && stored;
    // Entries are applied in order, so a later one overrides the same field of an earlier one.
    for (const SessionAnswers::PlayerValues& player : load.players) {
        stored = applyPlayer(player) && stored;
    }
    return batch.commit() && stored;
}

void onRecordLoadAnswer(bool ok, const std::string& json, const std::string& sentIdCode,
                        const ServerSession::Done& done) {
    // The account may have changed while the answer travelled: it belongs to the sent ID only.
    const std::optional<SessionAnswers::RecordLoad> load =
        ok && PlayerRecord::getIDCode() == sentIdCode ? SessionAnswers::recordLoad(json, sentIdCode)
                                                      : std::nullopt;
    if (!load) {
        report(done, false);
        return;
    }
    if (!applyRecordLoad(*load)) {
        engine::Log::error(kLogCategory,
                           "the loaded player record could not be saved; it is kept in memory "
                           "and written by the next save");
    }
    // Reports success even after a failed save, since the values already stand in memory. The
    // callback runs before the listeners of kInfoLoad.
    report(done, true);
    engine::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
        RecordEvents::kInfoLoad);
}

}  // namespace

void ServerSession::serverHandshake() {
    // Taken once, so the answer is checked against the very time that was sent.
    const std::int64_t lt = unixNow();
    ServerTransport::connect(
        "handshake", {{"did", DeviceHooks::deviceUID()}, {"lt", std::to_string(lt)}},
        [lt](bool ok, const std::string& json) { onHandshakeAnswer(ok, json, lt); }, false, true);
}

void ServerSession::login(Done done, const std::string& accessToken) {
    const std::int64_t lt = unixNow();
    // One snapshot serves both the request and the later comparison, so the two cannot differ.
    LoginAccount account = LoginAccount::stored();
    protocol::ParameterMap params{
        {"pt", std::to_string(static_cast<int>(account.type))},
        {"pa", account.account},
        {"pn", CipherUtils::base64Encrypt(PlayerRecord::getPassportNickname(false))},
        {"pi", CipherUtils::base64Encrypt(PlayerRecord::getPassportImageUrl())},
        {"pf", kPlatformCode},
        {"lt", std::to_string(lt)},
    };
    if (!accessToken.empty()) {
        // Without a token the parameter is left out, not sent empty.
        params.emplace("tk", accessToken);
    }
    ServerTransport::connect(
        "login", params,
        [lt, account = std::move(account), done = std::move(done)](
            bool ok, const std::string& json) { onLoginAnswer(ok, json, lt, account, done); },
        false, true);
}

void ServerSession::loadInfo(Done done, bool showMask) {
    std::string idCode = PlayerRecord::getIDCode();
    // Without an ID there is no record to ask for; done then hears false before this call returns.
    if (idCode.empty()) {
        report(done, false);
        return;
    }
    // Copies the ID into the parameters before the lambda below moves it away.
    const protocol::ParameterMap params{{"uid", idCode}, {"lt", std::to_string(unixNow())}};
    ServerTransport::connect(
        "loadinfo", params,
        [idCode = std::move(idCode), done = std::move(done)](bool ok, const std::string& json) {
            onRecordLoadAnswer(ok, json, idCode, done);
        },
        showMask, true);
}

void ServerSession::changePassport(PassportType type, const std::string& account,
                                   const std::string& nickname, const std::string& pictureUrl,
                                   Done done, const std::string& accessToken) {
    RecordSaveBatch batch;
    // The chain stops at the first failed setter. Clearing the ID makes loadInfo() refuse to run
    // until a login has stored a new one, and a load still out for the old ID no longer matches
    // and is dropped.
    const bool stored =
        PlayerRecord::setPassportType(type) && PlayerRecord::setPassportAccount(account) &&
        PlayerRecord::setPassportNickname(nickname) &&
        PlayerRecord::setPassportImageUrl(pictureUrl) && PlayerRecord::setIDCode("");
    if (!batch.commit() || !stored) {
        report(done, false);
        return;
    }
    // An empty account means there is nobody to log in: the change itself is the success, and the
    // ID stays empty.
    if (account.empty()) {
        report(done, true);
        return;
    }
    login(std::move(done), accessToken);
}

void ServerSession::serverDisconnect() {
    ApplicationTimers::unschedule(kKeepHandshakeKey);
    // start(0), unlike reset(0), also removes the clock's frame timer.
    ServerClock::getInstance().start(0);
}

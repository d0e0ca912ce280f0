// The session part of Server: the handshake with its keep-alive, the login, the record load,
// the account change and the server clock's lifecycle.
#include <optional>
#include <string>
#include <utility>

#include "engine/base/UnixClock.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "net/ApplicationTimers.h"
#include "net/CipherUtils.h"
#include "net/DeviceHooks.h"
#include "net/RecordSaveBatch.h"
#include "net/Server.h"
#include "net/ServerClock.h"
#include "net/SessionAnswers.h"

namespace {

std::int64_t unixNow() {
    return engine::UnixClock::current().nowSeconds();
}

void report(const Server::Done& done, bool ok) {
    if (done) {
        done(ok);
    }
}

void restartKeepHandshake(bool transportSucceeded) {
    ApplicationTimers::schedule(
        [](float) { Server::serverHandshake(); }, Server::kKeepHandshakeKey,
        transportSucceeded ? Server::kHandshakeIntervalSeconds : Server::kHandshakeRetrySeconds);
}

void onHandshakeAnswer(bool ok, const std::string& json, std::int64_t sentLt) {
    Server::setServerTime(0);
    if (ok) {
        if (const auto serverTime =
                SessionAnswers::handshakeTime(json, DeviceHooks::deviceUID(), sentLt, unixNow())) {
            Server::setServerTime(*serverTime);
        }
    }
    restartKeepHandshake(ok);
}

// The account a login was sent for; its answer counts only while that account is still stored.
struct LoginAccount {
    PassportType type;
    std::string account;

    static LoginAccount stored() {
        return {Server::getPassportType(), Server::getPassportAccount()};
    }
    bool operator==(const LoginAccount&) const = default;
};

void onLoginAnswer(bool ok, const std::string& json, std::int64_t sentLt,
                   const LoginAccount& sentFor, Server::Done done) {
    const std::optional<SessionAnswers::Login> login =
        ok ? SessionAnswers::login(json, sentLt, unixNow()) : std::nullopt;
    if (!login || LoginAccount::stored() != sentFor) {
        report(done, false);
        return;
    }
    RecordSaveBatch batch;
    const bool stored = Server::setJoinTime(login->joinTime) && Server::setIDCode(login->idCode);
    if (!batch.commit() || !stored) {
        report(done, false);
        return;
    }
    Server::loadInfo(std::move(done), true);
}

bool applyPlayer(const SessionAnswers::PlayerValues& player) {
    bool stored = true;
    const auto apply = [&stored](bool result) { stored = result && stored; };
    const unsigned levelBefore = Server::getUserLevel();
    if (player.level) {
        apply(Server::setUserLevel(*player.level));
    }
    if (player.exp) {
        apply(Server::setUserExp(*player.exp, player.level && levelBefore < *player.level));
    }
    if (player.coins) {
        apply(Server::setUserCoins(*player.coins));
    }
    if (player.statusLevel) {
        apply(Server::setUserStatusLevel(*player.statusLevel));
    }
    if (player.statusPoints) {
        apply(Server::setUserStatusPoints(*player.statusPoints));
    }
    if (player.dailyReward) {
        apply(Server::setDailyReward(*player.dailyReward));
    }
    if (player.videoReward) {
        apply(Server::setVideoReward(*player.videoReward));
    }
    if (player.freeCoinDate) {
        apply(Server::setFreeCoinDate(*player.freeCoinDate));
    }
    if (player.freeCoinCount) {
        apply(Server::setFreeCoinCount(*player.freeCoinCount));
    }
    if (player.lotteryPurchased) {
        apply(Server::setLotteryPurchased(*player.lotteryPurchased));
    }
    if (player.shareDate) {
        apply(Server::setShareDate(*player.shareDate));
    }
    if (player.rateVersion) {
        apply(Server::setRateVersion(*player.rateVersion));
    }
    if (player.shareVersion) {
        apply(Server::setShareVersion(*player.shareVersion));
    }
    return stored;
}

// One durable save for the whole answer; the setters' events follow it, in order.
bool applyRecordLoad(const SessionAnswers::RecordLoad& load) {
    RecordSaveBatch batch;
    bool stored = Server::setBankActive(load.bankActive) && Server::setVIPInfo(load.vipInfo);
    if (load.vipType) {
        stored = Server::setVIPType(*load.vipType) && stored;
    }
    for (const SessionAnswers::PlayerValues& player : load.players) {
        stored = applyPlayer(player) && stored;
    }
    return batch.commit() && stored;
}

void onRecordLoadAnswer(bool ok, const std::string& json, const std::string& sentIdCode,
                        const Server::Done& done) {
    // The account may have changed while the answer travelled: it belongs to the sent ID only.
    const std::optional<SessionAnswers::RecordLoad> load =
        ok && Server::getIDCode() == sentIdCode ? SessionAnswers::recordLoad(json, sentIdCode)
                                                : std::nullopt;
    if (!load || !applyRecordLoad(*load)) {
        report(done, false);
        return;
    }
    report(done, true);
    engine::Director::getInstance()->getEventDispatcher().dispatchCustomEvent("InfoLoad");
}

}  // namespace

void Server::serverHandshake() {
    const std::int64_t lt = unixNow();
    connect(
        "handshake", {{"did", DeviceHooks::deviceUID()}, {"lt", std::to_string(lt)}},
        [lt](bool ok, const std::string& json) { onHandshakeAnswer(ok, json, lt); }, false, true);
}

void Server::login(Done done, const std::string& accessToken) {
    const std::int64_t lt = unixNow();
    LoginAccount account = LoginAccount::stored();
    protocol::ParameterMap params{
        {"pt", std::to_string(static_cast<int>(account.type))},
        {"pa", account.account},
        {"pn", CipherUtils::base64Encrypt(getPassportNickname(false))},
        {"pi", CipherUtils::base64Encrypt(getPassportImageUrl())},
        {"pf", kPlatformCode},
        {"lt", std::to_string(lt)},
    };
    if (!accessToken.empty()) {
        params.emplace("tk", accessToken);
    }
    connect(
        "login", params,
        [lt, account = std::move(account), done = std::move(done)](
            bool ok, const std::string& json) { onLoginAnswer(ok, json, lt, account, done); },
        false, true);
}

void Server::loadInfo(Done done, bool showMask) {
    std::string idCode = getIDCode();
    if (idCode.empty()) {
        report(done, false);
        return;
    }
    const protocol::ParameterMap params{{"uid", idCode}, {"lt", std::to_string(unixNow())}};
    connect(
        "loadinfo", params,
        [idCode = std::move(idCode), done = std::move(done)](bool ok, const std::string& json) {
            onRecordLoadAnswer(ok, json, idCode, done);
        },
        showMask, true);
}

void Server::changePassport(PassportType type, const std::string& account,
                            const std::string& nickname, const std::string& pictureUrl, Done done,
                            const std::string& accessToken) {
    RecordSaveBatch batch;
    const bool stored = setPassportType(type) && setPassportAccount(account) &&
                        setPassportNickname(nickname) && setPassportImageUrl(pictureUrl) &&
                        setIDCode("");
    if (!batch.commit() || !stored) {
        report(done, false);
        return;
    }
    if (account.empty()) {
        report(done, true);
        return;
    }
    login(std::move(done), accessToken);
}

void Server::setServerTime(std::int64_t serverTime) {
    ApplicationTimers::unschedule(kServerTimeKey);
    ServerClock::getInstance().reset(serverTime);
    if (serverTime > 0) {
        ApplicationTimers::schedule([](float dt) { ServerClock::getInstance().advance(dt); },
                                    kServerTimeKey, 0.0f);
    }
}

void Server::serverDisconnect() {
    ApplicationTimers::unschedule(kKeepHandshakeKey);
    setServerTime(0);
}

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/PassportType.h"
#include "net/ServerClock.h"
#include "net/ServerSession.h"
#include "net/ServerTransport.h"
#include "protocol/ParameterMap.h"

namespace engine {
class Sprite;
}  // namespace engine

// The static facade of the game server the game calls. Each operation forwards to the class that
// owns it: ServerTransport (requests), PlayerRecord (the record's fields and events),
// LevelFormulas, ServerSession (handshake, login, record load, account change), ServerClock and
// PlayerPictures. Main thread only.
class Server {
public:
    using Completion = ServerTransport::Completion;
    using Done = ServerSession::Done;

    static constexpr std::int64_t kConnectTimeoutSeconds = ServerTransport::kConnectTimeout.count();
    static constexpr const char* kKeepHandshakeKey = ServerSession::kKeepHandshakeKey;
    static constexpr float kHandshakeIntervalSeconds = ServerSession::kHandshakeIntervalSeconds;
    static constexpr float kHandshakeRetrySeconds = ServerSession::kHandshakeRetrySeconds;
    static constexpr const char* kServerTimeKey = ServerClock::kTimerKey;
    static constexpr const char* kPlatformCode = ServerSession::kPlatformCode;

    Server() = delete;

    // Sends `params` to `endpoint` through the installed HttpClient (immediately on a worker
    // of its own when `immediate`), showing the network wait mask from now until the answer
    // when `showMask`. Callers check `ServerConnecting::exist(owner)` before touching their
    // owner in `completion`.
    static void connect(std::string_view endpoint, const protocol::ParameterMap& params,
                        Completion completion, bool showMask, bool immediate);
    // The build's server URL unless the command line named another one.
    static void setBaseUrl(std::string_view url);
    static const std::string& getBaseUrl();

    // Session. None of them shows a message; their callers do.
    // Sends "handshake". Its answer first makes the server time unknown, then sets it when the
    // answer echoes this device and the request's "lt" within 60 s, and always restarts the
    // "KeepHandshake" keep-alive: every 10 s after a transport success, every 1 s after a failure.
    static void serverHandshake();
    // Exchanges the stored account for the player's ID code and join time, then loads the
    // record; `done` runs once: false when the login fails, else the outcome of the load.
    // A social account sends the identity provider's `accessToken` ("tk") for the server to
    // check; it is never stored.
    static void login(Done done, const std::string& accessToken = {});
    // Loads the player record into the store with one durable save; the setters' events fire,
    // then `done(true)`, then "InfoLoad". An answer for another ID code than the one sent (and
    // still stored) changes nothing and gives false; without an ID code `done(false)` comes at
    // once and nothing is sent.
    static void loadInfo(Done done, bool showMask);
    // Stores the account, clears the ID code and logs in with the account; an empty account
    // reports success without contacting the server. `accessToken` goes to the login only.
    static void changePassport(PassportType type, const std::string& account,
                               const std::string& nickname, const std::string& pictureUrl,
                               Done done, const std::string& accessToken = {});

    // Server clock. The server's Unix time; 0 while no handshake told it.
    static std::int64_t getServerTime();
    // Takes `serverTime` as the server's time from now on and advances it every frame; 0 makes
    // it unknown.
    static void setServerTime(std::int64_t serverTime);
    // On going to the background: stops the handshake keep-alive and forgets the server time.
    static void serverDisconnect();

    // Player pictures: the round portrait of the player at `url` (the default picture until the
    // cached or downloaded file is there), in the normal or small size. The caller places and
    // owns it.
    static engine::Sprite* getPlayerImageSprite(const std::string& url, bool small);
    // The picture cache: the writable directory followed by "players/", and the cache file of a
    // URL in it, named by the URL's MD5.
    static std::string getPlayerImageFolder();
    static std::string getPlayerImagePath(const std::string& url);

    // Player record. Setters return false when the store could not be written; setters with an
    // event broadcast it only after a successful write.
    static std::string getIDCode();
    static bool setIDCode(const std::string& idCode);
    static std::int64_t getJoinTime();
    static bool setJoinTime(std::int64_t joinTime);

    static PassportType getPassportType();
    static bool setPassportType(PassportType type);
    // The stored account, or the device identifier when none is stored.
    static std::string getPassportAccount();
    static bool setPassportAccount(const std::string& account);
    static bool isPassportChose();
    // The stored nickname; when there is none and `withDefault`, the guest name followed by
    // the ID code (after a space, except in Chinese).
    static std::string getPassportNickname(bool withDefault);
    // The name shown for a player without a nickname: the guest name followed by the ID code
    // (after a space, except in Chinese) when there is one.
    static std::string getGuestName(const std::string& idCode);
    static bool setPassportNickname(const std::string& nickname);
    static std::string getPassportImageUrl();
    static bool setPassportImageUrl(const std::string& url);

    static bool isBankActivated();
    // Broadcasts "BankActivated" on every call.
    static bool setBankActive(bool active);
    static std::string getVIPInfo();
    // Broadcasts "VIPInfoChange" on every call.
    static bool setVIPInfo(const std::string& info);
    static std::string getVIPType();
    static bool setVIPType(const std::string& type);

    static unsigned getUserLevel();
    static bool setUserLevel(unsigned level);
    static std::uint64_t getUserExp();
    // Broadcasts "ExpChange": "2" with `levelUp`, else "1" when it rose, "0" when it fell.
    static bool setUserExp(std::uint64_t exp, bool levelUp);
    static double getUserCoins();
    // Broadcasts "CoinChange": "1" when the coins rose, "0" when they fell.
    static bool setUserCoins(double coins);
    static unsigned getUserStatusLevel();
    // Broadcasts "StatusLevelChange": "1" when it rose, "0" when it fell.
    static bool setUserStatusLevel(unsigned statusLevel);
    static unsigned long getUserStatusPoints();
    static bool setUserStatusPoints(unsigned long points);

    // Whether today's reward was already taken (true while the server time is unknown).
    static bool isDailyReward();
    static bool setDailyReward(std::int64_t time);
    // Whether this hour's video reward was already taken.
    static bool isVideoReward();
    static bool setVideoReward(std::int64_t time);
    static std::int64_t getFreeCoinDate();
    static bool setFreeCoinDate(std::int64_t date);
    static int getFreeCoinCount();
    static bool setFreeCoinCount(unsigned count);
    // Whether the player already shared today.
    static bool isShareToday();
    static bool setShareDate(std::int64_t time);
    static bool isRate(const std::string& version);
    // Ignores an empty version.
    static bool setRateVersion(const std::string& version);
    static bool isShare(const std::string& version);
    // Ignores an empty version.
    static bool setShareVersion(const std::string& version);
    static bool getPreventScreenLock();
    static bool setPreventScreenLock(bool prevent);
    static bool getLotteryPurchased();
    // Broadcasts "LotteryPurchased" when the flag changes.
    static bool setLotteryPurchased(bool purchased);

    // Level and status formulas.
    // The experience that fills the bar of `level`: 200 * level * (level + 1).
    static std::uint64_t getUserUpgradeExp(unsigned level);
    static std::uint64_t getUserUpgradeRewardCoin(std::uint64_t exp);
    static std::uint32_t getUserUpgradeRewardStatusPoints(std::uint64_t exp);
    // The status points that reach `statusLevel` (2 to 6); 0 for every other level.
    static std::uint32_t getUserStatusLevelPoints(unsigned statusLevel);
};

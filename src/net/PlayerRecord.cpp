/*
 * Keeps the player's fields as text in one group of the local store and converts them to numbers,
 * flags and strings on the way in and out. Getters read through `field`, and a missing or
 * malformed number comes back as 0; setters format the value, write it through `store` and report
 * whether that worked. Setters with an event queue it after the write, so that listeners hear of a
 * change once it is saved. The reward checks compare a stored stamp with ServerClock, so their
 * answer depends on the server time being known.
 */
#include "net/PlayerRecord.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "net/DeviceHooks.h"
#include "net/InfoUtils.h"
#include "net/PlayerRecordKeys.h"
#include "net/RecordEvents.h"
#include "net/ServerClock.h"

namespace {

using Keys = PlayerRecordKeys;

// A reward stamped at most this many seconds of server time ago counts as taken.
constexpr std::int64_t kDailyWindowSeconds = 86'399;
// One second short of the full hour, because the check includes its limit: the reward is free
// again after exactly 3600 seconds.
constexpr std::int64_t kVideoWindowSeconds = 3'599;
constexpr int kCoinDecimals = 6;

const std::string& playerGroup() {
    static const std::string group(InfoUtils::kPlayerGroup);
    return group;
}

std::string field(std::string_view key) {
    return InfoUtils::getInstance()->stringForKey(playerGroup(), key);
}

bool store(std::string_view key, std::string_view text) {
    return InfoUtils::getInstance()->setStringForKey(playerGroup(), key, text);
}

// The whole text as a base-10 number of the type; 0 when it is not one.
template <typename Number>
Number parsed(std::string_view text) {
    Number value{};
    // `from_chars` stops at the first character that doesn't fit, so the end check turns "12x"
    // into 0 rather than 12. A value too large for the type sets the error and gives 0 too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : Number{};
}

template <typename Number>
Number numberField(std::string_view key) {
    return parsed<Number>(field(key));
}

// For integers; the coins go through `coinsText` instead.
template <typename Number>
bool storeNumber(std::string_view key, Number value) {
    return store(key, std::to_string(value));
}

// Writes 1500.5 as "1500.500000". The largest double has 309 digits before the point; with sign,
// point and six decimals that makes 317 characters, so the buffer of 400 is enough.
std::string coinsText(double coins) {
    std::array<char, 400> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), coins,
                                      std::chars_format::fixed, kCoinDecimals);
    return std::string(text.data(), result.ptr);
}

// The flag getters compare with these exact texts, so a change here must be made in them too.
bool storeFlag(std::string_view key, bool on) {
    return store(key, on ? "1" : "0");
}

// Broadcasts once the change is on disk (at the end of a RecordSaveBatch inside one).
void broadcast(const std::string& eventName, const std::string& payload = {}) {
    // The lambda holds copies of both strings because it may run after the caller has returned, at
    // the end of a batch.
    InfoUtils::getInstance()->afterSave([eventName, payload] {
        engine::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(eventName,
                                                                                  payload);
    });
}

const char* risePayload(bool rose) {
    return rose ? RecordEvents::kRosePayload : RecordEvents::kFellPayload;
}

// Whether the reward stamped under `key` counts as taken; an unknown server time counts as
// taken, a negative one as not.
bool takenWithin(std::string_view key, std::int64_t window) {
    const std::string stamp = field(key);
    const std::int64_t now = ServerClock::getInstance().now();
    // A record without a stamp counts as taken as well, while a stored "0" is a very old stamp and
    // frees the reward.
    if (stamp.empty() || now == 0) {
        return true;
    }
    // With a stamp of 1000, the daily reward counts as taken up to server time 87399 and is free
    // from 87400. A stamp ahead of the clock gives a negative difference and counts as taken.
    return now > 0 && now - parsed<std::int64_t>(stamp) <= window;
}

}  // namespace

std::string PlayerRecord::getIDCode() {
    return field(Keys::kIDCode);
}

bool PlayerRecord::setIDCode(const std::string& idCode) {
    return store(Keys::kIDCode, idCode);
}

std::int64_t PlayerRecord::getJoinTime() {
    return numberField<std::int64_t>(Keys::kJoinTime);
}

bool PlayerRecord::setJoinTime(std::int64_t joinTime) {
    return storeNumber(Keys::kJoinTime, joinTime);
}

// A missing type reads as 0 and the cast accepts any stored number, so the numeric values of
// PassportType are part of the stored format.
PassportType PlayerRecord::getPassportType() {
    return static_cast<PassportType>(numberField<int>(Keys::kPassportType));
}

bool PlayerRecord::setPassportType(PassportType type) {
    return storeNumber(Keys::kPassportType, static_cast<int>(type));
}

std::string PlayerRecord::getPassportAccount() {
    const std::string account = field(Keys::kPassportAccount);
    return account.empty() ? DeviceHooks::deviceUID() : account;
}

bool PlayerRecord::setPassportAccount(const std::string& account) {
    return store(Keys::kPassportAccount, account);
}

// Reads the field itself, since `getPassportAccount` puts the device identifier in place of an
// empty account.
bool PlayerRecord::isPassportChose() {
    return !field(Keys::kPassportAccount).empty();
}

std::string PlayerRecord::getPassportNickname(bool withDefault) {
    const std::string nickname = field(Keys::kPassportNickname);
    if (!nickname.empty() || !withDefault) {
        return nickname;
    }
    return getGuestName(getIDCode());
}

std::string PlayerRecord::getGuestName(const std::string& idCode) {
    std::string name = DeviceHooks::localizedText("GuestName");
    if (!idCode.empty()) {
        name += DeviceHooks::isChinese() ? idCode : " " + idCode;
    }
    return name;
}

bool PlayerRecord::setPassportNickname(const std::string& nickname) {
    return store(Keys::kPassportNickname, nickname);
}

std::string PlayerRecord::getPassportImageUrl() {
    return field(Keys::kPassportImageUrl);
}

bool PlayerRecord::setPassportImageUrl(const std::string& url) {
    return store(Keys::kPassportImageUrl, url);
}

bool PlayerRecord::isBankActivated() {
    return field(Keys::kBankActive) == "1";
}

// The event has no payload and goes out for a deactivation too, so listeners have to read the flag
// again.
bool PlayerRecord::setBankActive(bool active) {
    if (!storeFlag(Keys::kBankActive, active)) {
        return false;
    }
    broadcast(RecordEvents::kBankActivated);
    return true;
}

std::string PlayerRecord::getVIPInfo() {
    return field(Keys::kVIPInfo);
}

bool PlayerRecord::setVIPInfo(const std::string& info) {
    if (!store(Keys::kVIPInfo, info)) {
        return false;
    }
    broadcast(RecordEvents::kVIPInfoChange);
    return true;
}

std::string PlayerRecord::getVIPType() {
    return field(Keys::kVIPType);
}

bool PlayerRecord::setVIPType(const std::string& type) {
    return store(Keys::kVIPType, type);
}

unsigned PlayerRecord::getUserLevel() {
    return numberField<unsigned>(Keys::kUserLevel);
}

bool PlayerRecord::setUserLevel(unsigned level) {
    return storeNumber(Keys::kUserLevel, level);
}

std::uint64_t PlayerRecord::getUserExp() {
    return numberField<std::uint64_t>(Keys::kUserExp);
}

// A level-up is written and announced even when the experience stays the same, and its payload
// wins over the direction: going from 500 to 20 sends "2" with `levelUp` and "0" without.
bool PlayerRecord::setUserExp(std::uint64_t exp, bool levelUp) {
    const std::uint64_t old = getUserExp();
    if (exp == old && !levelUp) {
        return true;
    }
    if (!storeNumber(Keys::kUserExp, exp)) {
        return false;
    }
    broadcast(RecordEvents::kExpChange,
              levelUp ? RecordEvents::kLevelUpPayload : risePayload(exp > old));
    return true;
}

double PlayerRecord::getUserCoins() {
    return numberField<double>(Keys::kUserCoins);
}

bool PlayerRecord::setUserCoins(double coins) {
    // Read before the write, which replaces the value that the direction is worked out from.
    const double old = getUserCoins();
    if (coins == old) {
        return true;
    }
    if (!store(Keys::kUserCoins, coinsText(coins))) {
        return false;
    }
    broadcast(RecordEvents::kCoinChange, risePayload(coins > old));
    return true;
}

unsigned PlayerRecord::getUserStatusLevel() {
    return numberField<unsigned>(Keys::kUserStatusLevel);
}

// Inside a batch the old level is the cached one, so each change sends the direction of its own
// step: 2 to 4 to 3 sends "1", then "0".
bool PlayerRecord::setUserStatusLevel(unsigned statusLevel) {
    const unsigned old = getUserStatusLevel();
    if (statusLevel == old) {
        return true;
    }
    if (!storeNumber(Keys::kUserStatusLevel, statusLevel)) {
        return false;
    }
    broadcast(RecordEvents::kStatusLevelChange, risePayload(statusLevel > old));
    return true;
}

unsigned long PlayerRecord::getUserStatusPoints() {
    return numberField<unsigned long>(Keys::kUserStatusPoints);
}

bool PlayerRecord::setUserStatusPoints(unsigned long points) {
    return storeNumber(Keys::kUserStatusPoints, points);
}

bool PlayerRecord::isDailyReward() {
    return takenWithin(Keys::kDailyReward, kDailyWindowSeconds);
}

// The check compares this stamp with the server clock, so pass server time in seconds, not the
// device's time.
bool PlayerRecord::setDailyReward(std::int64_t time) {
    return storeNumber(Keys::kDailyReward, time);
}

bool PlayerRecord::isVideoReward() {
    return takenWithin(Keys::kVideoReward, kVideoWindowSeconds);
}

bool PlayerRecord::setVideoReward(std::int64_t time) {
    return storeNumber(Keys::kVideoReward, time);
}

std::int64_t PlayerRecord::getFreeCoinDate() {
    return numberField<std::int64_t>(Keys::kFreeCoinDate);
}

bool PlayerRecord::setFreeCoinDate(std::int64_t date) {
    return storeNumber(Keys::kFreeCoinDate, date);
}

int PlayerRecord::getFreeCoinCount() {
    return numberField<int>(Keys::kFreeCoinCount);
}

bool PlayerRecord::setFreeCoinCount(unsigned count) {
    return storeNumber(Keys::kFreeCoinCount, count);
}

// Uses the daily window, so a share counts for 24 hours from its stamp, not until midnight.
bool PlayerRecord::isShareToday() {
    return takenWithin(Keys::kShareDate, kDailyWindowSeconds);
}

bool PlayerRecord::setShareDate(std::int64_t time) {
    return storeNumber(Keys::kShareDate, time);
}

bool PlayerRecord::isRate(const std::string& version) {
    return field(Keys::kRateVersion) == version;
}

bool PlayerRecord::setRateVersion(const std::string& version) {
    return version.empty() || store(Keys::kRateVersion, version);
}

bool PlayerRecord::isShare(const std::string& version) {
    return field(Keys::kShareVersion) == version;
}

bool PlayerRecord::setShareVersion(const std::string& version) {
    return version.empty() || store(Keys::kShareVersion, version);
}

// Compares with "0" rather than "1", so a field never written reads as true and the setting is on
// by default.
bool PlayerRecord::getPreventScreenLock() {
    return field(Keys::kPreventScreenLock) != "0";
}

bool PlayerRecord::setPreventScreenLock(bool prevent) {
    return storeFlag(Keys::kPreventScreenLock, prevent);
}

bool PlayerRecord::getLotteryPurchased() {
    return field(Keys::kLotteryPurchased) == "1";
}

// A field never written reads as false, so clearing the flag on a new record writes nothing and
// sends no event.
bool PlayerRecord::setLotteryPurchased(bool purchased) {
    if (purchased == getLotteryPurchased()) {
        return true;
    }
    if (!storeFlag(Keys::kLotteryPurchased, purchased)) {
        return false;
    }
    broadcast(RecordEvents::kLotteryPurchased);
    return true;
}

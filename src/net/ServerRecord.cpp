// The player-record part of Server: typed fields over the "Player" group of InfoUtils, their
// events, and the level and status formulas.
#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "net/DeviceHooks.h"
#include "net/InfoUtils.h"
#include "net/PlayerRecordKeys.h"
#include "net/Server.h"

namespace {

using Keys = PlayerRecordKeys;

// A reward stamped at most this many seconds of server time ago counts as taken.
constexpr std::int64_t kDailyWindowSeconds = 86'399;
// takenWithin() compares inclusively, so this is one second short of an hour: a stamp 3,599
// seconds old still counts, one 3,600 seconds old does not.
constexpr std::int64_t kVideoWindowSeconds = 3'599;
// Digits after the point in the stored coin text: 1.5 is written as "1.500000".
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
    // from_chars accepts no leading space or plus sign and stops at the first character that does
    // not fit. The end check therefore turns "12a" into 0 instead of 12. Empty text, a value out
    // of range for the type, and a minus sign for an unsigned type give 0 through the error code.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : Number{};
}

template <typename Number>
Number numberField(std::string_view key) {
    return parsed<Number>(field(key));
}

template <typename Number>
bool storeNumber(std::string_view key, Number value) {
    return store(key, std::to_string(value));
}

std::string coinsText(double coins) {
    // The largest double has 309 digits before the point; with a sign, the point and six decimals
    // that makes 317 characters. The buffer holds any value, so the result's error code needs no
    // check. The text uses a point in every locale, which is what parsed() expects.
    std::array<char, 400> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), coins,
                                      std::chars_format::fixed, kCoinDecimals);
    return std::string(text.data(), result.ptr);
}

bool storeFlag(std::string_view key, bool on) {
    return store(key, on ? "1" : "0");
}

// Broadcasts once the change is on disk (at the end of a RecordSaveBatch inside one).
void broadcast(const std::string& eventName, const std::string& payload = {}) {
    // Name and payload are captured by copy because the callback may run after this function has
    // returned, when an enclosing batch ends.
    InfoUtils::getInstance()->afterSave([eventName, payload] {
        engine::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(eventName,
                                                                                  payload);
    });
}

const char* risePayload(bool rose) {
    return rose ? "1" : "0";
}

// Whether the reward stamped under `key` counts as taken; an unknown server time counts as
// taken, a negative one as not.
bool takenWithin(std::string_view key, std::int64_t window) {
    const std::string stamp = field(key);
    const std::int64_t now = Server::getServerTime();
    // A reward with no stamp counts as taken too, so it is not offered before a stamp has been
    // stored.
    if (stamp.empty() || now == 0) {
        return true;
    }
    // With a window of 86,399 and a server time of 100,000, a stamp of 13,601 is just inside and
    // counts as taken, while 13,600 is outside. A stamp ahead of the server time gives a negative
    // difference and counts as taken. Unreadable text parses as 0, which is far outside the window
    // for a real server time.
    return now > 0 && now - parsed<std::int64_t>(stamp) <= window;
}

}  // namespace

std::string Server::getIDCode() {
    return field(Keys::kIDCode);
}

bool Server::setIDCode(const std::string& idCode) {
    return store(Keys::kIDCode, idCode);
}

std::int64_t Server::getJoinTime() {
    return numberField<std::int64_t>(Keys::kJoinTime);
}

bool Server::setJoinTime(std::int64_t joinTime) {
    return storeNumber(Keys::kJoinTime, joinTime);
}

PassportType Server::getPassportType() {
    // An absent or unreadable type becomes 0, so PassportType's value 0 serves as the default.
    return static_cast<PassportType>(numberField<int>(Keys::kPassportType));
}

bool Server::setPassportType(PassportType type) {
    return storeNumber(Keys::kPassportType, static_cast<int>(type));
}

std::string Server::getPassportAccount() {
    const std::string account = field(Keys::kPassportAccount);
    return account.empty() ? DeviceHooks::deviceUID() : account;
}

bool Server::setPassportAccount(const std::string& account) {
    return store(Keys::kPassportAccount, account);
}

bool Server::isPassportChose() {
    // Reads the raw field, because getPassportAccount() puts the device's ID in place of an empty
    // account and would hide that none was chosen.
    return !field(Keys::kPassportAccount).empty();
}

std::string Server::getPassportNickname(bool withDefault) {
    const std::string nickname = field(Keys::kPassportNickname);
    // Without the default the caller gets the stored text as it is, possibly empty, and can tell
    // that no nickname was set.
    if (!nickname.empty() || !withDefault) {
        return nickname;
    }
    return getGuestName(getIDCode());
}

std::string Server::getGuestName(const std::string& idCode) {
    std::string name = DeviceHooks::localizedText("GuestName");
    if (!idCode.empty()) {
        // Chinese text joins the ID directly to the name; otherwise one space separates them. An
        // empty ID leaves the bare guest name.
        name += DeviceHooks::isChinese() ? idCode : " " + idCode;
    }
    return name;
}

bool Server::setPassportNickname(const std::string& nickname) {
    return store(Keys::kPassportNickname, nickname);
}

std::string Server::getPassportImageUrl() {
    return field(Keys::kPassportImageUrl);
}

bool Server::setPassportImageUrl(const std::string& url) {
    return store(Keys::kPassportImageUrl, url);
}

bool Server::isBankActivated() {
    return field(Keys::kBankActive) == "1";
}

bool Server::setBankActive(bool active) {
    // There is no comparison with the old flag, so the event follows every successful store, even
    // one that changes nothing.
    if (!storeFlag(Keys::kBankActive, active)) {
        return false;
    }
    broadcast("BankActivated");
    return true;
}

std::string Server::getVIPInfo() {
    return field(Keys::kVIPInfo);
}

bool Server::setVIPInfo(const std::string& info) {
    if (!store(Keys::kVIPInfo, info)) {
        return false;
    }
    broadcast("VIPInfoChange");
    return true;
}

std::string Server::getVIPType() {
    return field(Keys::kVIPType);
}

bool Server::setVIPType(const std::string& type) {
    return store(Keys::kVIPType, type);
}

unsigned Server::getUserLevel() {
    return numberField<unsigned>(Keys::kUserLevel);
}

bool Server::setUserLevel(unsigned level) {
    return storeNumber(Keys::kUserLevel, level);
}

std::uint64_t Server::getUserExp() {
    return numberField<std::uint64_t>(Keys::kUserExp);
}

bool Server::setUserExp(std::uint64_t exp, bool levelUp) {
    const std::uint64_t old = getUserExp();
    // A level-up passes this test even with equal experience, because its event still has to go
    // out.
    if (exp == old && !levelUp) {
        return true;
    }
    if (!storeNumber(Keys::kUserExp, exp)) {
        return false;
    }
    // Listeners tell the cases apart by the payload: "2" for a level-up, "1" for a rise, "0" for a
    // fall. A level-up takes precedence over the direction of the change.
    broadcast("ExpChange", levelUp ? "2" : risePayload(exp > old));
    return true;
}

double Server::getUserCoins() {
    return numberField<double>(Keys::kUserCoins);
}

bool Server::setUserCoins(double coins) {
    // The old amount is parsed from the six-decimal text. A whole amount reads back exactly, so
    // setting it again writes nothing and sends no event.
    const double old = getUserCoins();
    if (coins == old) {
        return true;
    }
    if (!store(Keys::kUserCoins, coinsText(coins))) {
        return false;
    }
    broadcast("CoinChange", risePayload(coins > old));
    return true;
}

unsigned Server::getUserStatusLevel() {
    return numberField<unsigned>(Keys::kUserStatusLevel);
}

bool Server::setUserStatusLevel(unsigned statusLevel) {
    // Has to be read before the store below, since the event's payload tells whether the level
    // rose. An absent level reads as 0, so a first level of 1 counts as a rise.
    const unsigned old = getUserStatusLevel();
    if (statusLevel == old) {
        return true;
    }
    if (!storeNumber(Keys::kUserStatusLevel, statusLevel)) {
        return false;
    }
    broadcast("StatusLevelChange", risePayload(statusLevel > old));
    return true;
}

unsigned long Server::getUserStatusPoints() {
    return numberField<unsigned long>(Keys::kUserStatusPoints);
}

bool Server::setUserStatusPoints(unsigned long points) {
    return storeNumber(Keys::kUserStatusPoints, points);
}

bool Server::isDailyReward() {
    // This is a rolling window measured from the stamp, not a calendar day: midnight does not
    // reset it.
    return takenWithin(Keys::kDailyReward, kDailyWindowSeconds);
}

bool Server::setDailyReward(std::int64_t time) {
    return storeNumber(Keys::kDailyReward, time);
}

bool Server::isVideoReward() {
    return takenWithin(Keys::kVideoReward, kVideoWindowSeconds);
}

bool Server::setVideoReward(std::int64_t time) {
    return storeNumber(Keys::kVideoReward, time);
}

std::int64_t Server::getFreeCoinDate() {
    return numberField<std::int64_t>(Keys::kFreeCoinDate);
}

bool Server::setFreeCoinDate(std::int64_t date) {
    return storeNumber(Keys::kFreeCoinDate, date);
}

int Server::getFreeCoinCount() {
    return numberField<int>(Keys::kFreeCoinCount);
}

bool Server::setFreeCoinCount(unsigned count) {
    return storeNumber(Keys::kFreeCoinCount, count);
}

bool Server::isShareToday() {
    return takenWithin(Keys::kShareDate, kDailyWindowSeconds);
}

bool Server::setShareDate(std::int64_t time) {
    return storeNumber(Keys::kShareDate, time);
}

bool Server::isRate(const std::string& version) {
    return field(Keys::kRateVersion) == version;
}

bool Server::setRateVersion(const std::string& version) {
    // An empty version writes nothing and still reports success, so the version stored earlier
    // survives.
    return version.empty() || store(Keys::kRateVersion, version);
}

bool Server::isShare(const std::string& version) {
    return field(Keys::kShareVersion) == version;
}

bool Server::setShareVersion(const std::string& version) {
    return version.empty() || store(Keys::kShareVersion, version);
}

bool Server::getPreventScreenLock() {
    // Anything but "0" means on, so the setting is on until it is switched off. The bank and
    // lottery flags test for "1" instead and are off by default.
    return field(Keys::kPreventScreenLock) != "0";
}

bool Server::setPreventScreenLock(bool prevent) {
    return storeFlag(Keys::kPreventScreenLock, prevent);
}

bool Server::getLotteryPurchased() {
    return field(Keys::kLotteryPurchased) == "1";
}

bool Server::setLotteryPurchased(bool purchased) {
    // Repeating the stored state succeeds without a save or an event, so listeners hear about
    // changes only.
    if (purchased == getLotteryPurchased()) {
        return true;
    }
    if (!storeFlag(Keys::kLotteryPurchased, purchased)) {
        return false;
    }
    broadcast("LotteryPurchased");
    return true;
}

std::uint64_t Server::getUserUpgradeExp(unsigned level) {
    const double next = static_cast<double>(level) + 1.0;
    // Equals 200 * level * (level + 1): level 0 gives 0, level 1 gives 400, level 2 gives 1,200.
    // Working in double keeps level + 1 and its square from wrapping around in unsigned
    // arithmetic.
    return static_cast<std::uint64_t>(200.0 * next * next - 200.0 * next);
}

std::uint64_t Server::getUserUpgradeRewardCoin(std::uint64_t exp) {
    // Integer division drops the remainder: 250 gives 2, and anything below 100 gives 0.
    return exp / 100;
}

std::uint32_t Server::getUserUpgradeRewardStatusPoints(std::uint64_t exp) {
    constexpr double kMaxPoints = std::numeric_limits<std::uint32_t>::max();
    // One point per 10,000 experience, with a minimum of 5: 123,456 gives 12, while 20,000 would
    // give 2 and is raised to 5. The upper limit is applied before the cast because converting a
    // double that does not fit the integer type is undefined.
    const double points = std::min(static_cast<double>(exp) * 0.0001, kMaxPoints);
    return std::max<std::uint32_t>(5, static_cast<std::uint32_t>(points));
}

std::uint32_t Server::getUserStatusLevelPoints(unsigned statusLevel) {
    // Only levels 2 to 6 have an entry. Levels 0 and 1 and those above 6 give 0, so a caller has
    // to read 0 as "no threshold", not as one already reached.
    switch (statusLevel) {
        case 2:
            return 500;
        case 3:
            return 5'000;
        case 4:
            return 40'000;
        case 5:
            return 300'000;
        case 6:
            return 3'000'000;
        default:
            return 0;
    }
}

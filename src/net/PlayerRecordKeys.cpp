/*
 * Translates a storage key into a readable field name by searching a fixed table from the start.
 */
#include "net/PlayerRecordKeys.h"

#include <array>
#include <utility>

// The result points into string literals, so it stays valid for the whole run of the program. A
// key that isn't in the table gives an empty view.
std::string_view PlayerRecordKeys::fieldName(std::string_view key) {
    // The size is written out: a new key needs its own pair and a higher count, as a pair beyond
    // the count doesn't compile.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 25> kNames{{
        {kIDCode, "ID code"},
        {kJoinTime, "join time"},
        {kPassportType, "account type"},
        {kPassportAccount, "account"},
        {kPassportNickname, "nickname"},
        {kPassportImageUrl, "picture URL"},
        {kBankActive, "bank active"},
        {kVIPInfo, "VIP info"},
        {kVIPType, "VIP type"},
        {kUserLevel, "level"},
        {kUserExp, "experience"},
        {kUserCoins, "coins"},
        {kUserStatusLevel, "status level"},
        {kUserStatusPoints, "status points"},
        {kDailyReward, "daily reward time"},
        {kVideoReward, "video reward time"},
        {kFreeCoinDate, "free coin date"},
        {kFreeCoinCount, "free coin count"},
        {kShareDate, "share time"},
        {kRateVersion, "rated app version"},
        {kShareVersion, "shared app version"},
        {kPreventScreenLock, "keep screen on"},
        {kLotteryPurchased, "lottery entitlement"},
        {kLastTournamentResult, "last result shown"},
        {kLastNotice, "last notice shown"},
    }};
    for (const auto& [fieldKey, name] : kNames) {
        if (fieldKey == key) {
            return name;
        }
    }
    return {};
}

#pragma once

#include <string_view>

// The storage keys of the player record's fields in the "Player" group of the local store.
// They are part of the store's format: never change one.
class PlayerRecordKeys {
public:
    static constexpr std::string_view kIDCode = "D9A3035A-08AD-438E-8445-33E0AEA33783";
    static constexpr std::string_view kJoinTime = "D3380685-171C-4838-84DD-7C097D1AE3E9";
    static constexpr std::string_view kPassportType = "AF26F57C-D5D3-4DEA-8E83-B7A0F61AC7EC";
    static constexpr std::string_view kPassportAccount = "B4484187-EBC0-461B-8CD7-C2E598D9825F";
    static constexpr std::string_view kPassportNickname = "CE0F4F5D-B87B-4E78-8404-DA431E0E0595";
    static constexpr std::string_view kPassportImageUrl = "F517A9C1-0C3E-4F84-8D52-74E2C350D448";
    static constexpr std::string_view kBankActive = "BF98711E-D663-467A-967B-95C2B7DA7B39";
    static constexpr std::string_view kVIPInfo = "AED69176-F7D2-40A5-8E41-409F18C35BBA";
    static constexpr std::string_view kVIPType = "E1C96AFE-C601-442E-B5D1-02836E48D302";
    static constexpr std::string_view kUserLevel = "B668783E-E524-43CC-9FCF-623C9610A762";
    static constexpr std::string_view kUserExp = "D683DD0D-A812-4F60-8C65-D62E7346615C";
    static constexpr std::string_view kUserCoins = "B79C3C42-F5C0-4880-8790-0A64EF8022D3";
    static constexpr std::string_view kUserStatusLevel = "A6BED273-A9A6-49D8-B4D2-4646F5648660";
    static constexpr std::string_view kUserStatusPoints = "E7C53A2A-F58F-4FF7-A34C-2453B7110DB0";
    static constexpr std::string_view kDailyReward = "BA319BB5-3493-44AB-94C3-3512C3B17DB5";
    static constexpr std::string_view kVideoReward = "CE066150-1B2A-400D-BA16-C17633DD8A67";
    static constexpr std::string_view kFreeCoinDate = "B78BC878-A0BF-4853-8161-6CA8D708C808";
    static constexpr std::string_view kFreeCoinCount = "E3FD5CE7-5BBF-493C-8CEF-C00EB57659CC";
    static constexpr std::string_view kShareDate = "A4ACFD67-365B-41D8-8966-E7121D36D505";
    static constexpr std::string_view kRateVersion = "E75173BF-0E92-47FF-8D05-090E8BC58F56";
    static constexpr std::string_view kShareVersion = "BF83561C-70DD-4469-85B1-658DB017EAC5";
    static constexpr std::string_view kPreventScreenLock = "F7767AEC-5A9C-46EB-A0FE-CB885F984864";
    static constexpr std::string_view kLotteryPurchased = "F767BB72-E72C-4F0F-9CC6-F05CC1603FB8";
    // The connection keeper's: what it presented last, so that each result shows once.
    static constexpr std::string_view kLastTournamentResult =
        "B992EE62-5FCA-417B-A57F-C5DCF0BB52E9";
    static constexpr std::string_view kLastNotice = "DA281206-3069-401C-B06F-8B2C0AEADE39";

    // The field a key stores, for tools that show the record ("" for keys of other owners).
    static std::string_view fieldName(std::string_view key);
};

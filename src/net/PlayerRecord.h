#pragma once

#include <cstdint>
#include <string>

#include "net/PassportType.h"

// The player record: one typed getter and setter per field over the "Player" group of the local
// store (InfoUtils), and the events of the visible fields (RecordEvents). Setters return false
// when the store could not be written; setters with an event broadcast it only after a
// successful write (inside a RecordSaveBatch, after the batch's save). Main thread only.
class PlayerRecord {
public:
    PlayerRecord() = delete;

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
};

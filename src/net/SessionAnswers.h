#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the answers of the session's requests say, read member by member. Each reader gives
// nothing when the answer lacks a member it needs, has one with another JSON type, or fails a
// check; it never trusts more of the answer than that.
class SessionAnswers {
public:
    struct Login {
        std::string idCode;
        std::int64_t joinTime = 0;
    };

    // One player object of a record load; a member that is missing or malformed stays empty
    // and leaves its field as it is.
    struct PlayerValues {
        std::optional<unsigned> level;
        std::optional<std::uint64_t> exp;
        std::optional<double> coins;
        std::optional<unsigned> statusLevel;
        std::optional<unsigned long> statusPoints;
        std::optional<std::int64_t> dailyReward;
        std::optional<std::int64_t> videoReward;
        std::optional<std::int64_t> freeCoinDate;
        std::optional<unsigned> freeCoinCount;
        std::optional<bool> lotteryPurchased;
        std::optional<std::int64_t> shareDate;
        std::optional<std::string> rateVersion;
        std::optional<std::string> shareVersion;
    };

    struct RecordLoad {
        bool bankActive = false;
        std::string vipInfo;
        // "" when the answer has no string "viptype".
        std::string vipType;
        std::vector<PlayerValues> players;
    };

    SessionAnswers() = delete;

    // The server time of a "handshake" answer: it must echo this device and the request's "lt"
    // within the window, with a positive "time".
    static std::optional<std::int64_t> handshakeTime(std::string_view json,
                                                     std::string_view deviceUID,
                                                     std::int64_t sentLt, std::int64_t now);
    // A "login" answer: a non-empty "uid", a numeric "time" and the request's "lt" within the
    // window.
    static std::optional<Login> login(std::string_view json, std::int64_t sentLt, std::int64_t now);
    // A "loadinfo" answer for `sentIdCode`, with string "bank" and "vip" and an array "player"
    // (of which only the objects count).
    static std::optional<RecordLoad> recordLoad(std::string_view json, std::string_view sentIdCode);
};

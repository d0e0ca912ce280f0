#pragma once

#include <cstdint>
#include <string>

// What the lobby's bonus button offers; the value is the button's tag.
enum class BonusButtonState : int {
    // The server time is unknown, or the next time bonus counts down.
    Waiting = 0,
    Daily = 1,
    Video = 2,
    // All time bonuses of the day collected.
    Spin = 3,
    // A time bonus is ready to collect.
    TimeBonus = 4,
};

// The player-record facts the bonus button is decided from.
struct BonusButtonFacts {
    std::int64_t serverTime = 0;
    bool dailyTaken = false;
    bool videoTaken = false;
    bool videoReady = false;
    int freeCoinCount = 0;
    std::int64_t freeCoinDate = 0;
    std::string vipType;
};

// The decided state; `countingDown` with the seconds left until the next time bonus.
struct BonusButtonDecision {
    BonusButtonState state = BonusButtonState::Waiting;
    bool countingDown = false;
    std::int64_t remaining = 0;
    std::int64_t interval = 0;
};

// The bonus button's rules: daily bonus first, then a ready video, then the spin bonus once
// the day's time bonuses are used up, then the time bonus when due, else its countdown.
class BonusButtonRules {
public:
    static constexpr int kTimeBonusesPerDay = 4;

    BonusButtonRules() = delete;

    // Seconds between two time bonuses: 1800 for VIP type "2", 5400 for "1", else 7200.
    static std::int64_t intervalFor(const std::string& vipType);
    static BonusButtonDecision decide(const BonusButtonFacts& facts);
    // The bar's fill: a quarter per collected bonus plus the elapsed part of the current one.
    static float percentage(int freeCoinCount, std::int64_t interval, std::int64_t remaining);
    // The facts from the stored record, the server clock and the video-ad bridge.
    static BonusButtonFacts readRecord();
};

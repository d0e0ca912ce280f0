#pragma once

#include <cstdint>
#include <string>

// The daily offer of the piggy bank to a player who bets the most on every line while the bank
// is not active: at most once per UTC day, remembered in the local player store.
class BankHint {
public:
    // Start of the UTC day of the last hint, decimal seconds.
    static constexpr const char* kLastHintDayKey = "A54973D1-006C-464A-8B20-7C03922B215F";

    BankHint() = delete;

    // Due when no day is stored, when the server time is negative, or when a known server time
    // lies more than a day after the stored day.
    static bool isDue(const std::string& storedDay, std::int64_t serverTime);
    // True when the hint is to show now: the bank is inactive, the bet is the highest on full
    // lines, the hint is due and today was stored.
    static bool take(bool bankActive, bool atMaximum, std::int64_t serverTime);
};

/*
 * Decides whether the daily hint may show and records its day when it does. The bank and bet
 * conditions come before the store is read, and the result is that of the write, so a day that
 * could not be stored shows no hint.
 */
#include "game/BankHint.h"

#include <charconv>

#include "net/InfoUtils.h"
#include "ui/CommonUtils.h"

namespace {

constexpr std::int64_t kSecondsPerDayLess1 = 86399;

std::string storedDay() {
    return InfoUtils::getInstance()->stringForKey(std::string(InfoUtils::kPlayerGroup),
                                                  BankHint::kLastHintDayKey);
}

}  // namespace

bool BankHint::isDue(const std::string& storedDay, std::int64_t serverTime) {
    std::int64_t day = 0;
    const char* end = storedDay.data() + storedDay.size();
    const auto [stop, error] = std::from_chars(storedDay.data(), end, day);
    // The whole text must be one number in range; "12x" counts as no stored day.
    if (storedDay.empty() || error != std::errc() || stop != end) {
        return true;
    }
    // With day D stored, D + 86399 is not yet due and D + 86400 is. A server time of 0 is not due.
    return serverTime < 0 || (serverTime > 0 && serverTime - day > kSecondsPerDayLess1);
}

bool BankHint::take(bool bankActive, bool atMaximum, std::int64_t serverTime) {
    if (bankActive || !atMaximum || !isDue(storedDay(), serverTime)) {
        return false;
    }
    const long today = CommonUtils::formatDay(static_cast<long>(serverTime));
    return InfoUtils::getInstance()->setStringForKey(std::string(InfoUtils::kPlayerGroup),
                                                     kLastHintDayKey, std::to_string(today));
}

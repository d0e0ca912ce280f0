/*
 * Turns amounts and second counts into short label texts, cuts times to whole days and replaces
 * text in place. Integer division truncates throughout, so no result is rounded up. The functions
 * keep no state between calls and need no order.
 */
#include "ui/DisplayFormat.h"

#include <array>

namespace {

constexpr std::uint64_t kThousand = 1000;
constexpr long kSecondsPerDay = 86'400;
constexpr unsigned long kSecondsPerHour = 3'600;
constexpr unsigned long kSecondsPerMinute = 60;

// At least two digits: a leading zero below 10.
std::string twoDigits(unsigned long value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::string DisplayFormat::formatNumber(std::uint64_t amount) {
    if (amount < kThousand) {
        return std::to_string(amount);
    }
    static constexpr std::array<const char*, 4> kUnits = {"K", "M", "B", "T"};
    std::uint64_t scaled = amount;
    // Each pass divides the previous result again: 1500000000 becomes 1500000, 1500, then 1 at
    // "B". 999999 stays "999K".
    for (const char* unit : kUnits) {
        scaled /= kThousand;
        if (scaled < kThousand) {
            return std::to_string(scaled) + unit;
        }
    }
    return kOverflowAmount;
}

std::string DisplayFormat::formatTime(long seconds, bool withoutHours) {
    std::string text = seconds < 0 ? "-" : "";
    // The magnitude in unsigned arithmetic, which also holds the most negative long.
    const unsigned long magnitude = seconds < 0 ? 0ul - static_cast<unsigned long>(seconds)
                                                : static_cast<unsigned long>(seconds);
    // Without hours the minutes are not reduced modulo an hour, so 3725 gives 62 here and 2 below.
    unsigned long minutes = magnitude / kSecondsPerMinute;
    if (!withoutHours) {
        text += twoDigits(magnitude / kSecondsPerHour) + ":";
        minutes = magnitude % kSecondsPerHour / kSecondsPerMinute;
    }
    return text + twoDigits(minutes) + ":" + twoDigits(magnitude % kSecondsPerMinute);
}

long DisplayFormat::formatDay(long seconds) {
    // Dividing first drops the started day: 90000 / 86400 is 1, which gives 86400.
    return seconds / kSecondsPerDay * kSecondsPerDay;
}

void DisplayFormat::stringReplace(std::string& text, const std::string& search,
                                  const std::string& replacement) {
    // An empty string is found at every position, so the loop below would never end.
    if (search.empty()) {
        return;
    }
    std::size_t position = text.find(search);
    while (position != std::string::npos) {
        text.replace(position, search.size(), replacement);
        // Continuing behind the inserted text lets "a" become "aa" without endless growth.
        position = text.find(search, position + replacement.size());
    }
}

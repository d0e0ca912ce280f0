#pragma once

#include <cstdint>
#include <string>

// The short texts labels show for amounts and times. Pure functions, safe on any thread.
class DisplayFormat {
public:
    // The text of an amount too large to show: three middle dots (U+00B7).
    static constexpr const char* kOverflowAmount = "\u00B7\u00B7\u00B7";

    DisplayFormat() = delete;

    // Amounts below 1000 as they are, larger ones truncated to whole thousands ("K"), millions
    // ("M"), billions ("B") or trillions ("T") of at most three digits: 1999 gives "1K", 1500000000
    // "1B"; from 1000 trillions on, kOverflowAmount.
    static std::string formatNumber(std::uint64_t amount);
    // "hh:mm:ss" with at least two hour digits, or with `withoutHours` "mm:ss" counting every
    // minute; negative times lead with "-": (3725, false) gives "01:02:05", (3725, true) "62:05".
    static std::string formatTime(long seconds, bool withoutHours);
    // The start of the UTC day holding a moment after 1970.
    static long formatDay(long seconds);
    // Replaces every occurrence of `search` from the left, never searching a replacement again;
    // an empty `search` changes nothing.
    static void stringReplace(std::string& text, const std::string& search,
                              const std::string& replacement);
};

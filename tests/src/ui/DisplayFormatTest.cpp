/*
 * Runs DisplayFormat's functions over tables of inputs and expected results, mostly at the points
 * where the output changes shape. The functions work on their arguments alone, so there is no
 * fixture and no order between the tests. The messages after the checks name the failing row.
 */
#include <climits>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "ui/DisplayFormat.h"

namespace {

TEST(DisplayFormatTest, AmountsAreTruncatedToAUnitAtEveryBoundary) {
    // Amounts are cut, never rounded: 1999 stays "1K" and 1,500,000,000 stays "1B". A unit lasts
    // up to 999 of it, and from 1,000 trillion on, three dots replace the number.
    const struct {
        std::uint64_t amount;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1999, "1K"},
        {999'999, "999K"},
        {1'000'000, "1M"},
        {999'999'999, "999M"},
        {1'000'000'000, "1B"},
        {1'500'000'000, "1B"},
        {999'999'999'999, "999B"},
        {1'000'000'000'000, "1T"},
        {999'999'999'999'999, "999T"},
        {1'000'000'000'000'000, "\u00B7\u00B7\u00B7"},
        {std::numeric_limits<std::uint64_t>::max(), "\u00B7\u00B7\u00B7"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(DisplayFormat::formatNumber(testCase.amount), testCase.text) << testCase.amount;
    }
    // size() counts bytes, and U+00B7 takes two in UTF-8.
    EXPECT_EQ(std::string(DisplayFormat::kOverflowAmount).size(), 6u) << "three 2-byte dots";
}

TEST(DisplayFormatTest, TimesShowHoursOrTotalMinutesWithTwoDigitsAtLeast) {
    // 3725 seconds are 1 h, 2 min and 5 s, or 62 min and 5 s without hours. Two digits are a
    // minimum, so 360,000 gives "100:00:00". A minus sign stands once, in front. LONG_MIN has no
    // positive counterpart in a long, so plainly negating it would overflow; the expected text is
    // for a 64-bit long.
    const struct {
        long seconds;
        bool withoutHours;
        const char* text;
    } cases[] = {
        {0, false, "00:00:00"},
        {0, true, "00:00"},
        {59, false, "00:00:59"},
        {3725, false, "01:02:05"},
        {3725, true, "62:05"},
        {36'000, false, "10:00:00"},
        {360'000, false, "100:00:00"},
        {6000, true, "100:00"},
        {-65, true, "-01:05"},
        {-3725, false, "-01:02:05"},
        {LONG_MIN, true, "-153722867280912930:08"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(DisplayFormat::formatTime(testCase.seconds, testCase.withoutHours), testCase.text)
            << testCase.seconds << (testCase.withoutHours ? " without hours" : "");
    }
}

TEST(DisplayFormatTest, ADayStartsAtUtcMidnight) {
    // Exactly 19,787 days of 86,400 seconds, so the value is its own day start.
    constexpr long kMidnight = 1'709'596'800;  // 2024-03-05 00:00:00 UTC
    EXPECT_EQ(DisplayFormat::formatDay(kMidnight), kMidnight);
    EXPECT_EQ(DisplayFormat::formatDay(kMidnight + 1), kMidnight);
    // The last second of the day still belongs to it; one more gives the next midnight.
    EXPECT_EQ(DisplayFormat::formatDay(kMidnight + 86'399), kMidnight);
    EXPECT_EQ(DisplayFormat::formatDay(kMidnight + 86'400), kMidnight + 86'400);
    EXPECT_EQ(DisplayFormat::formatDay(0), 0);
}

TEST(DisplayFormatTest, ReplacementsAreNeverSearchedAgain) {
    // Searching the inserted text again would never finish on "aaa" with "a" to "aa"; one pass
    // gives six letters. An empty search string matches nothing and leaves the text alone.
    const struct {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"12:34", ":", "/", "12/34"}, {"00:12:34", ":", "/", "00/12/34"},
        {"aaa", "a", "aa", "aaaaaa"}, {"abcabc", "abc", "", ""},
        {"text", "", "x", "text"},    {"none", "z", "y", "none"},
    };
    for (const auto& testCase : cases) {
        // A fresh copy, because stringReplace edits its argument in place.
        std::string text = testCase.text;
        DisplayFormat::stringReplace(text, testCase.search, testCase.replacement);
        EXPECT_EQ(text, testCase.result) << testCase.text << " / " << testCase.search;
    }
}

}  // namespace

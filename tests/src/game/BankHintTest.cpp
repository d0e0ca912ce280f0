/*
 * Checks a hint that is shown at most once per server day. isDue() compares a stored day with the
 * server time, and take() adds the conditions on bank and bet and records the day when it grants
 * the hint.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/BankHint.h"
#include "net/InfoUtils.h"
#include "tests/support/GameHarness.h"

namespace {

constexpr std::int64_t kDay = 86400;
// A multiple of 86400, so it is the first second of a day and kToday + kDay - 1 is the last.
constexpr std::int64_t kToday = 20'000 * kDay;

TEST(BankHintTest, IsDueOncePerDayAndWheneverTheStoredDayCannotBeRead) {
    struct Case {
        const char* stored;
        std::int64_t serverTime;
        bool due;
    };
    const std::string today = std::to_string(kToday);
    const Case cases[] = {
        {"", kToday, true},
        {"not a day", kToday, true},
        {today.c_str(), kToday + kDay - 1, false},
        {today.c_str(), kToday + kDay, true},
        {today.c_str(), 0, false},
        {today.c_str(), -5, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BankHint::isDue(c.stored, c.serverTime), c.due)
            << "stored \"" << c.stored << "\" at " << c.serverTime;
    }
}

TEST(BankHintTest, ShowsOnlyAtTheHighestBetWithoutABankAndThenNotAgainThatDay) {
    GameHarness game;
    EXPECT_FALSE(BankHint::take(true, true, kToday + 100));
    EXPECT_FALSE(BankHint::take(false, false, kToday + 100));
    // The two refusals before this recorded nothing, or the same moment would be refused here too.
    // The stored value is the start of the day, 1728000000, without the extra 100 seconds.
    EXPECT_TRUE(BankHint::take(false, true, kToday + 100));
    EXPECT_EQ(InfoUtils::getInstance()->stringForKey(std::string(InfoUtils::kPlayerGroup),
                                                     BankHint::kLastHintDayKey),
              std::to_string(kToday));
    EXPECT_FALSE(BankHint::take(false, true, kToday + 5000));
    EXPECT_TRUE(BankHint::take(false, true, kToday + kDay + 1));
}

}  // namespace

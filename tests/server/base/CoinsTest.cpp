/*
 * Checks that Coins reads decimal text into whole micros, millionths of a coin, and writes them
 * back without rounding.
 */
#include <gtest/gtest.h>

#include "server/base/Coins.h"

namespace server {
namespace {

TEST(CoinsTest, ParsesTheClientsDecimalFormsExactly) {
    const std::pair<const char*, std::int64_t> accepted[] = {
        {"0", 0},
        {"5000", 5'000'000'000},
        {"0.5", 500'000},
        {"0.500000", 500'000},
        {"12.000001", 12'000'001},
        {"999999999999.999999", Coins::kMaxMicros + 999'999},
    };
    for (const auto& [text, micros] : accepted) {
        EXPECT_EQ(Coins::parse(text), micros) << text;
    }
    // One step past the largest accepted form fails: 1000000000000 has thirteen whole digits
    // instead of twelve, and 0.0000001 has seven decimals instead of six.
    for (const char* text : {"", ".", "1.", ".5", "-1", "+1", "1e3", "0.0000001", "1,5", " 1",
                             "1000000000000", "0x10"}) {
        EXPECT_FALSE(Coins::parse(text)) << text;
    }
}

TEST(CoinsTest, FormatsTheShortestDecimal) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},        {5'000'000'000, "5000"}, {12'500'000, "12.5"},
        {1, "0.000001"}, {1'250'000, "1.25"},     {-2'500'000, "-2.5"},
    };
    for (const auto& [micros, text] : cases) {
        EXPECT_EQ(Coins::format(micros), text) << micros;
        // Negative amounts can be written but not read back, since parse refuses a sign.
        if (micros >= 0) {
            EXPECT_EQ(Coins::parse(text), micros);
        }
    }
}

}  // namespace
}  // namespace server

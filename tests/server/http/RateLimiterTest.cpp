#include <string>

#include <gtest/gtest.h>

#include "server/http/RateLimiter.h"

namespace server {
namespace {

int admitted(RateLimiter& limiter, std::string_view key, int requests, double now) {
    int count = 0;
    for (int request = 0; request < requests; ++request) {
        count += limiter.admit(key, now) ? 1 : 0;
    }
    return count;
}

TEST(RateLimiterTest, AdmitsTheBurstThenTheSustainedRatePerKey) {
    RateLimiter limiter(10, 20);
    EXPECT_EQ(admitted(limiter, "player-a", 50, 100.0), 20);
    // Another key has a bucket of its own.
    EXPECT_EQ(admitted(limiter, "player-b", 5, 100.0), 5);
    // Half a second refills five tokens, never more than the burst.
    EXPECT_EQ(admitted(limiter, "player-a", 50, 100.5), 5);
    EXPECT_EQ(admitted(limiter, "player-a", 50, 1000.0), 20);
    // A clock that steps back refills nothing.
    EXPECT_EQ(admitted(limiter, "player-a", 5, 999.0), 0);
}

TEST(RateLimiterTest, ARateOfZeroAdmitsEverything) {
    RateLimiter limiter(0, 1);
    EXPECT_FALSE(limiter.enabled());
    EXPECT_EQ(admitted(limiter, "address", 1000, 1.0), 1000);
}

TEST(RateLimiterTest, AFloodOfKeysForgetsIdleBucketsAndKeepsWorking) {
    RateLimiter limiter(1, 2);
    for (std::size_t key = 0; key < RateLimiter::kMaxTrackedKeys; ++key) {
        limiter.admit(std::to_string(key), 0.0);
    }
    limiter.admit("busy", 0.0);
    limiter.admit("busy", 0.0);
    // The table stays bounded and a newcomer still gets its full burst.
    EXPECT_EQ(admitted(limiter, "newcomer", 5, 10.0), 2);
}

}  // namespace
}  // namespace server

/*
 * Steps a countdown by elapsed seconds and checks that it returns the whole seconds left, or
 * nullopt once none remain, even when it starts at zero.
 */
#include <gtest/gtest.h>

#include "rewards/ClaimCountdown.h"

namespace {

TEST(ClaimCountdownTest, CountsWholeSecondsDownToTheClaim) {
    ClaimCountdown countdown(3);
    EXPECT_EQ(countdown.step(1.0), 2);
    EXPECT_EQ(countdown.step(1.4), 1) << "the fraction is dropped";
    EXPECT_EQ(countdown.step(1.0), std::nullopt) << "due at 0";
}

TEST(ClaimCountdownTest, ALongStepRunsOutAtOnce) {
    ClaimCountdown countdown(5);
    EXPECT_EQ(countdown.step(30.0), std::nullopt);
    EXPECT_EQ(ClaimCountdown(0).step(0.0), std::nullopt);
}

}  // namespace

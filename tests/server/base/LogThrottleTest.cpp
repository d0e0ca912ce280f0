#include <chrono>
#include <optional>

#include <gtest/gtest.h>

#include "server/base/LogThrottle.h"

namespace server {
namespace {

using std::chrono::seconds;

// The first failure is logged at once; the repeats within the interval are only counted, and
// the next one logged reports how many were left out.
TEST(LogThrottleTest, LogsOncePerIntervalAndCountsWhatItLeftOut) {
    LogThrottle throttle(seconds(10));
    const LogThrottle::Clock::time_point start{};
    const struct {
        seconds at;
        std::optional<std::int64_t> admitted;
    } steps[] = {
        {seconds(0), 0},
        {seconds(1), std::nullopt},
        {seconds(9), std::nullopt},
        {seconds(10), 2},
        {seconds(15), std::nullopt},
        {seconds(40), 1},
        {seconds(41), std::nullopt},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(throttle.admit(start + step.at), step.admitted) << "at " << step.at.count();
    }
}

}  // namespace
}  // namespace server

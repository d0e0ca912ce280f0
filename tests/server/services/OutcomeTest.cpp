#include <string>

#include <gtest/gtest.h>

#include "server/services/Outcome.h"

namespace server {
namespace {

TEST(OutcomeTest, AFailureOwnsItsReason) {
    std::string reason = "store_failed";
    const auto outcome = Outcome<int>::failure(reason);
    // The same length reuses the text's buffer: a reason that only pointed at it would change.
    reason.assign("overwritten!");
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.reason(), "store_failed");
}

TEST(OutcomeTest, ASuccessHoldsItsValueAndNoReason) {
    const auto outcome = Outcome<std::string>::success("ok");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, "ok");
    EXPECT_EQ(outcome.reason(), "");
}

}  // namespace
}  // namespace server

/*
 * Checks the guard that keeps a popup to one reload at a time: begin() takes the single slot,
 * failed() gives it back, and changed() compares a record value with the one given at
 * construction.
 */
#include <gtest/gtest.h>

#include "rewards/PopupReload.h"

namespace {

TEST(PopupReloadTest, OneReloadAtATimeAndAFailedOneLetsTheNextBegin) {
    PopupReload reload("1");
    EXPECT_FALSE(reload.refreshing());
    EXPECT_TRUE(reload.begin());
    EXPECT_FALSE(reload.begin()) << "a second reason to reload while one runs";
    reload.failed();
    EXPECT_FALSE(reload.refreshing());
    EXPECT_TRUE(reload.begin()) << "after a failure the popup may reload again";
}

TEST(PopupReloadTest, OnlyAChangedRecordValueAsksForAReload) {
    const PopupReload reload("3|1700000000");
    EXPECT_FALSE(reload.changed("3|1700000000"));
    EXPECT_TRUE(reload.changed("3|1800000000"));
    EXPECT_TRUE(reload.changed(""));
}

}  // namespace

/*
 * Checks the two ends of the fault tour: turning a text such as "spin:close" into a plan, and
 * judging the report of a finished cell. A plan holds the rule for the server and the messages the
 * player should see, and a text that names no known pair gives an error instead. A report passes
 * only when its separate conditions hold together, so the tests spoil one of them at a time.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FaultReport.h"
#include "app/FaultTourPlan.h"

namespace {

// The delay fault is derived from this: with 4000 ms the rule asks for 5000 ms, so the answer
// comes after the client has stopped waiting.
constexpr std::chrono::milliseconds kReadTimeout{4000};

TEST(FaultTourPlanTest, EachFaultIsTheServersRuleForTheEndpoint) {
    struct Case {
        const char* text;
        const char* rule;
    };
    // Some faults need a value added to the rule, such as the status 500, while others pass
    // through unchanged.
    const Case cases[] = {
        {"spin:close", "spin:close"},
        {"spin:delay", "spin:delay:5000"},
        {"login:http-500", "login:http-error:500"},
        {"reward:garbage", "reward:garbage:base64"},
        {"handshake:stale-lt", "handshake:stale-lt:61"},
        {"redeem:foreign-uid", "redeem:foreign-uid"},
    };
    for (const Case& testCase : cases) {
        std::string error;
        const auto plan = FaultTourPlan::parse(testCase.text, kReadTimeout, error);
        ASSERT_TRUE(plan) << testCase.text << ": " << error;
        EXPECT_EQ(plan->rule.text(), testCase.rule);
    }
}

TEST(FaultTourPlanTest, RefusesWhatTheMatrixDoesNotHold) {
    // Covers a missing fault, an empty fault, an empty endpoint and pairs that are not in the
    // matrix. The error text has to be filled in as well, since it is what the caller can show.
    for (const char* text : {"spin", "spin:", "spin:lost", "spin:fail", "slots:close",
                             "loadTournament:lost", ":close"}) {
        std::string error;
        EXPECT_FALSE(FaultTourPlan::parse(text, kReadTimeout, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(FaultTourPlanTest, TheMessagesFollowTheEndpointAndWhetherTheEchoWasSpoilt) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    // The lists are compared in order. An empty list is still a valid plan: the fault is played
    // and the player is expected to see no message.
    const Case cases[] = {
        {"spin:close", {"LoadInfoFailed"}},
        {"spin:foreign-uid", {"LoadInfoFailed", "SpinFailed"}},
        {"lottery:stale-lt", {"LoadInfoFailed", "SpinFailed"}},
        {"login:garbage", {"LoginFailed2"}},
        {"redeem:stale-lt", {"RedeemFailed"}},
        {"handshake:close", {}},
        {"loadOtherInfo:http-500", {}},
        {"loadInvitee:close", {"LoadInfoFailed"}},
        // The invitation load credits nothing and reads no echo: its popup opens.
        {"loadInvitee:foreign-uid", {}},
    };
    for (const Case& testCase : cases) {
        std::string error;
        const auto plan = FaultTourPlan::parse(testCase.text, kReadTimeout, error);
        ASSERT_TRUE(plan) << testCase.text;
        EXPECT_EQ(plan->expectedMessages, testCase.expected) << testCase.text;
    }
}

TEST(FaultReportTest, ACellPassesOnlyWhenReachedShownHonestAndBalanced) {
    FaultReport good;
    good.hits = 1;
    good.expectedMessages = {"Loading failed."};
    good.messagesSeen = {"Loading failed."};
    good.recordReloaded = true;
    good.clientCoins = 1234.5;
    good.serverCoins = 1234.5;
    good.topBarCoins = {"1234.50"};
    EXPECT_TRUE(good.passed());

    struct Case {
        const char* label;
        void (*spoil)(FaultReport&);
    };
    // The spoilt values are chosen close to right: the client is off by only 0.01, and the top bar
    // keeps its correct entry and gains a wrong one behind it, so one match must not hide a
    // mismatch.
    const Case cases[] = {
        {"not reached", [](FaultReport& report) { report.hits = 0; }},
        {"message missing", [](FaultReport& report) { report.messagesSeen.clear(); }},
        {"a gain shown", [](FaultReport& report) { report.gainFrames = 1; }},
        {"no reload", [](FaultReport& report) { report.recordReloaded = false; }},
        {"client off", [](FaultReport& report) { report.clientCoins = 1234.51; }},
        {"top bar off", [](FaultReport& report) { report.topBarCoins.push_back("1244.50"); }},
        {"no server record", [](FaultReport& report) { report.serverCoins.reset(); }},
    };
    for (const Case& testCase : cases) {
        // A fresh copy for each case, so that a failure has a single cause.
        FaultReport report = good;
        testCase.spoil(report);
        EXPECT_FALSE(report.passed()) << testCase.label;
        // A fault that was not hit proves nothing about the client, so its row is marked
        // differently from a failure.
        EXPECT_NE(report.tableRow().find(report.reached() ? "| FAIL |" : "| NOT REACHED |"),
                  std::string::npos)
            << testCase.label;
    }
}

}  // namespace

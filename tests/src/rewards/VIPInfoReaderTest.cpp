/*
 * Checks the two steps between a VIP answer and what a card displays. VIPInfoReader turns the
 * answer's JSON into times by card type, and VIPCardState works out from one card's times and the
 * server time whether it is active, what its badge says and whether the daily coins can be
 * claimed. Both are tested from tables, without a scene.
 */
#include <optional>

#include <gtest/gtest.h>

#include "net/AnswerDocument.h"
#include "rewards/VIPCardState.h"
#include "rewards/VIPInfoReader.h"

namespace {

TEST(VIPInfoReaderTest, ReadsEachTypesTimes) {
    struct Case {
        const char* name;
        const char* json;
        std::optional<VIPInfos> expected;
    };
    // An empty VIPInfos is a valid result, while nullopt means the whole answer is refused. Times
    // count only as numeric strings: the bare number 7 and the text "x" both become 0.
    const Case cases[] = {
        {"two cards",
         R"({"uid":"K7","info":[{"type":"1","expiration":"100","dailyreward":"50"},{"type":"2","expiration":"9","dailyreward":"0"}]})",
         VIPInfos{{1, {100, 50}}, {2, {9, 0}}}},
        {"no card ever held", R"({"uid":"K7","info":[]})", VIPInfos{}},
        {"missing or malformed times count as 0",
         R"({"uid":"K7","info":[{"type":"1"},{"type":"2","expiration":7,"dailyreward":"x"}]})",
         VIPInfos{{1, {0, 0}}, {2, {0, 0}}}},
        {"a repeated type overwrites",
         R"({"uid":"K7","info":[{"type":"1","expiration":"1"},{"type":"1","expiration":"2"}]})",
         VIPInfos{{1, {2, 0}}}},
        {"non-objects and typeless elements are skipped",
         R"({"uid":"K7","info":[1,{"expiration":"5"},{"type":"one"}]})", VIPInfos{}},
        {"another player", R"({"uid":"Z9","info":[]})", std::nullopt},
        {"uid missing", R"({"info":[]})", std::nullopt},
        {"info not an array", R"({"uid":"K7","info":"1"})", std::nullopt},
    };
    for (const Case& row : cases) {
        const AnswerDocument document(row.json);
        EXPECT_EQ(VIPInfoReader::read(document.root(), "K7"), row.expected) << row.name;
    }
    // A missing root is passed on as a failure, so callers need no check of their own.
    EXPECT_EQ(VIPInfoReader::read(std::nullopt, "K7"), std::nullopt);
}

TEST(VIPCardStateTest, ActivityBadgeAndClaimAtTheServerTime) {
    constexpr std::int64_t now = 1'700'000'000;
    constexpr std::int64_t day = VIPCardState::kDaySeconds;
    struct Case {
        const char* name;
        VIPInfo info;
        std::int64_t now;
        bool active;
        std::int64_t badge;
        bool warning;
        bool claimable;
        std::int64_t remaining;
    };
    // The badge is the number of whole days left plus one: 6 days 23 hours gives 7, and expiring
    // now gives 1. Warning digits apply up to 7. In the last row the claim was 86399 seconds ago,
    // which leaves 1 second to wait.
    const Case cases[] = {
        {"expires exactly now: last day", {now, 0}, now, true, 1, true, true, now + day - now},
        {"expired a second ago", {now - 1, 0}, now, false, 0, true, false, 0},
        {"never held", {}, now, false, 0, true, false, 0},
        {"server time unknown", {now, 0}, 0, false, 0, true, false, 0},
        {"6 days 23 hours left: badge 7 in warning digits",
         {now + 6 * day + 23 * 3600, 0},
         now,
         true,
         7,
         true,
         true,
         0},
        {"7 days left: badge 8 in the usual digits",
         {now + 7 * day, 0},
         now,
         true,
         8,
         false,
         true,
         0},
        {"claimed exactly a day ago: claimable",
         {now + day, now - day},
         now,
         true,
         2,
         true,
         true,
         0},
        {"claimed a second less than a day ago",
         {now + day, now - day + 1},
         now,
         true,
         2,
         true,
         false,
         1},
    };
    for (const Case& row : cases) {
        const VIPCardState state = VIPCardState::at(row.info, row.now);
        EXPECT_EQ(state.active, row.active) << row.name;
        EXPECT_EQ(state.badgeDays, row.badge) << row.name;
        EXPECT_EQ(state.claimable(), row.claimable) << row.name;
        // An inactive card's warning flag is not compared, nor is the remaining time of a card
        // that can be claimed, so those table entries have no effect.
        if (row.active) {
            EXPECT_EQ(state.warningBadge(), row.warning) << row.name;
            if (!row.claimable) {
                EXPECT_EQ(state.claimRemaining, row.remaining) << row.name;
            }
        }
    }
}

}  // namespace

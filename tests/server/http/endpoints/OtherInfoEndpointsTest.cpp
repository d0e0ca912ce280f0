/*
 * Checks what loadOtherInfo tells a player: news of others' wins, the player's own tournament
 * results, or just a status. The helpers write notices and settled results directly to the store,
 * stamped with the test clock, and the tests then ask and move that clock to see what is shown,
 * repeated or dropped. Player id codes from the logins have to be turned into row ids before
 * anything can be stored.
 */
#include <string>

#include <gtest/gtest.h>

#include "../TestServer.h"
#include "protocol/Base64.h"
#include "server/store/Store.h"
#include "server/store/social/NoticeRepository.h"

namespace server::testing {
namespace {

class OtherInfoEndpointsTest : public ::testing::Test {
protected:
    // Turns the id code from a login into the row id that the tables refer to. The query result is
    // used without a check, so the code must belong to an existing player.
    std::int64_t playerId(const std::string& idCode) {
        std::int64_t id = 0;
        server_.store().read([&](Transaction& transaction) {
            id = transaction.queryOne("SELECT id FROM players WHERE id_code = ?", {idCode})
                     ->integer(0);
            return true;
        });
        return id;
    }
    // Stamped with the server's clock, so a test ages the notice by advancing that clock. Returns
    // the id that the answer later carries as `nid`.
    std::int64_t addNotice(std::int64_t player, int kind, std::int64_t prize) {
        std::int64_t id = 0;
        server_.store().write([&](Transaction& transaction) {
            id = *NoticeRepository::add(transaction, player, kind, prize, server_.clock().now());
            return true;
        });
        return id;
    }
    // A settled round of theme 1 in which the player took `place` and won `prize`.
    std::int64_t addResult(std::int64_t player, int place, std::int64_t prize) {
        std::int64_t id = 0;
        const std::int64_t now = server_.clock().now();
        server_.store().write([&](Transaction& transaction) {
            const auto round = transaction.queryOne(
                "INSERT INTO tournament_rounds (gid, starts_at, ends_at, settled_at) "
                "VALUES (1, ?, ?, ?) RETURNING id",
                {now - 3600, now, now});
            id = transaction
                     .queryOne(
                         "INSERT INTO tournament_results (round_id, player_id, place, prize, "
                         "settled_at) VALUES (?, ?, ?, ?, ?) RETURNING id",
                         {round->integer(0), player, place, prize, now})
                     ->integer(0);
            return true;
        });
        return id;
    }

    // GoogleTest builds a new fixture for each test, so no players, notices or clock changes carry
    // over.
    TestServer server_;
};

// Compares the whole text of the answer, so any extra field would fail the test. An empty `me` is
// answered like a player without news, while an unknown id code fails.
TEST_F(OtherInfoEndpointsTest, WithoutNewsTheAnswerIsOkAlone) {
    const std::string uid = server_.guestLogin("device-1");
    for (const std::string& me : {uid, std::string()}) {
        EXPECT_EQ(server_.call("loadOtherInfo", {{"me", me}, {"lt", server_.lt()}}),
                  R"({"status":"ok"})");
    }
    EXPECT_EQ(server_.call("loadOtherInfo", {{"me", "ZZZZZZZZ"}, {"lt", server_.lt()}}),
              R"({"status":"fail"})");
}

TEST_F(OtherInfoEndpointsTest, NoticesAboutOthersCarryThePublicNumberNeverTheIdCode) {
    const std::string winner = server_.socialLogin("Big Winner");
    const std::string watcher = server_.guestLogin("device-2");
    // Prizes are stored in millionths of the unit shown: 2'500'500'000 / 1'000'000 gives the
    // "2500.5" expected below.
    const std::int64_t nid = addNotice(playerId(winner), PlayerNotice::kBigWin, 2'500'500'000);

    const auto answer = server_.ok("loadOtherInfo", {{"me", watcher}});
    ASSERT_TRUE(answer.HasMember("notice"));
    const auto& notice = answer["notice"];
    EXPECT_EQ(notice["ucode"].GetString(), std::to_string(playerId(winner)));
    EXPECT_NE(notice["ucode"].GetString(), winner);
    EXPECT_EQ(notice["name"].GetString(), protocol::Base64::encode("Big Winner"));
    EXPECT_EQ(notice["nid"].GetString(), std::to_string(nid));
    EXPECT_STREQ(notice["type"].GetString(), "1");
    EXPECT_STREQ(notice["prize"].GetString(), "2500.5");

    // The winner is not told about their own win, and after five minutes nobody is.
    EXPECT_FALSE(server_.ok("loadOtherInfo", {{"me", winner}}).HasMember("notice"));
    // 301 seconds is one past the five minutes for which a notice is shown.
    server_.clock().advance(301);
    EXPECT_FALSE(server_.ok("loadOtherInfo", {{"me", watcher}}).HasMember("notice"));
}

// Times in seconds from the first result: the second result and the notice are added at 1, and the
// first result is handed over at 1. It is repeated at 61, 60 seconds later, and replaced by the
// second at 62. That one has had its own time by 123, so only then does the notice appear.
TEST_F(OtherInfoEndpointsTest, TournamentResultsAreHandedOverOldestFirstWithAShortRepeat) {
    const std::string uid = server_.guestLogin("device-1");
    const std::string other = server_.guestLogin("device-2");
    const std::int64_t first = addResult(playerId(uid), 1, 10'000'000'000);
    server_.clock().advance(1);
    const std::int64_t second = addResult(playerId(uid), 3, 1'250'000);
    // This notice could be shown from the start, but it is held back as long as a result is being
    // handed over. At 122 seconds old it is still within its five minutes when its turn comes.
    addNotice(playerId(other), PlayerNotice::kTournamentPrize, 1'000'000);

    auto answer = server_.ok("loadOtherInfo", {{"me", uid}});
    ASSERT_TRUE(answer.HasMember("tournament"));
    EXPECT_FALSE(answer.HasMember("notice"));
    EXPECT_EQ(answer["tournament"]["rid"].GetString(), std::to_string(first));
    EXPECT_STREQ(answer["tournament"]["prize"].GetString(), "10000");
    EXPECT_STREQ(answer["tournament"]["place"].GetString(), "1");

    // Repeated while an answer could have been lost, then the next result follows.
    server_.clock().advance(60);
    answer = server_.ok("loadOtherInfo", {{"me", uid}});
    EXPECT_EQ(answer["tournament"]["rid"].GetString(), std::to_string(first));
    server_.clock().advance(1);
    answer = server_.ok("loadOtherInfo", {{"me", uid}});
    EXPECT_EQ(answer["tournament"]["rid"].GetString(), std::to_string(second));
    EXPECT_STREQ(answer["tournament"]["prize"].GetString(), "1.25");

    // The repeat time of the second result runs from its own first handover, not from that of the
    // first result.
    server_.clock().advance(61);
    answer = server_.ok("loadOtherInfo", {{"me", uid}});
    EXPECT_FALSE(answer.HasMember("tournament"));
    EXPECT_STREQ(answer["notice"]["type"].GetString(), "2");
}

}  // namespace
}  // namespace server::testing

/*
 * Exercises the loadRank endpoint from request to answer. Each test logs players in, may write
 * their standing straight into the players table, then requests a board and compares order, value
 * format and the mark on the caller's own row. A computed board is kept for a minute, so a
 * standing has to be written before that board's first request, or the clock moved on by 60
 * seconds. Requests name a player by code while the answers carry the numeric database id, and the
 * fixture translates between the two.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../StoreQueries.h"
#include "../TestServer.h"
#include "protocol/Base64.h"
#include "server/store/Store.h"
#include "server/store/players/PlayerRepository.h"

namespace server::testing {
namespace {

class RankEndpointsTest : public ::testing::Test {
protected:
    std::int64_t playerId(const std::string& idCode) {
        return StoreQueries::playerId(server_.store(), idCode);
    }
    // Sets the standing the boards rank by; coin amounts in millionths.
    void standing(const std::string& idCode, int level, std::int64_t exp, std::int64_t coins,
                  std::int64_t statusPoints, std::int64_t topWin) {
        // Exactly one row must change, so a mistyped code fails here. ASSERT_TRUE leaves only this
        // helper; the calling test runs on.
        ASSERT_TRUE(server_.store().write([&](Transaction& transaction) {
            return transaction.execute(
                       "UPDATE players SET level = ?, exp = ?, coins = ?, status_points = ?, "
                       "top_win = ? WHERE id_code = ?",
                       {level, exp, coins, statusPoints, topWin, idCode}) == 1;
        }));
    }
    rapidjson::Document board(const std::string& idCode, int what) {
        return server_.ok("loadRank", {{"me", idCode}, {"what", std::to_string(what)}});
    }
    // "ucode:val:self" of every entry, in order.
    std::vector<std::string> entries(const std::string& idCode, int what) {
        std::vector<std::string> texts;
        const auto answer = board(idCode, what);
        EXPECT_EQ(answer["what"].GetString(), std::to_string(what));
        for (const auto& entry : answer["list"].GetArray()) {
            texts.push_back(std::string(entry["ucode"].GetString()) + ":" +
                            entry["val"].GetString() + ":" + entry["self"].GetString());
        }
        return texts;
    }
    std::string id(const std::string& idCode) { return std::to_string(playerId(idCode)); }

    TestServer server_;
};

TEST_F(RankEndpointsTest, FourBoardsRankByTheirValueInTheClientsFormats) {
    const std::string ann = server_.socialLogin("Ann Lee", "https://pictures.example/ann");
    const std::string bob = server_.guestLogin("device-bob");
    const std::string cid = server_.guestLogin("device-cid");
    // Ann and Bob share level 5, so experience decides between them: Bob's 20 beats Ann's 10.
    // Ann's top win of 2'000'500'000 millionths must print as "2000.5", without trailing zeros.
    standing(ann, 5, 10, 100'000'000'000, 30, 2'000'500'000);
    standing(bob, 5, 20, 250'000'250'000, 0, 0);
    standing(cid, 2, 0, 100'000'000'000, 0, 0);

    EXPECT_EQ(entries(ann, 0),
              (std::vector<std::string>{id(bob) + ":5:0", id(ann) + ":5:1", id(cid) + ":2:0"}));
    // Equal values keep the older account first.
    EXPECT_EQ(entries(ann, 1),
              (std::vector<std::string>{id(bob) + ":250000.25:0", id(ann) + ":100000:1",
                                        id(cid) + ":100000:0"}));
    // Only positive values place.
    EXPECT_EQ(entries(bob, 2), (std::vector<std::string>{id(ann) + ":30:0"}));
    // Bob asks for this board himself, yet his zero keeps him off it, and Ann's row is not marked
    // as his own.
    EXPECT_EQ(entries(bob, 3), (std::vector<std::string>{id(ann) + ":2000.5:0"}));

    const auto answer = board(bob, 0);
    const auto& first = answer["list"][0];
    const auto& second = answer["list"][1];
    EXPECT_STREQ(first["name"].GetString(), "");
    // A guest has an empty name, and his picture is a portrait served by this server under his
    // numeric id.
    EXPECT_EQ(first["image"].GetString(),
              protocol::Base64::encode("http://127.0.0.1:" + std::to_string(server_.port()) +
                                       "/avatars/p" + id(bob) + ".png"));
    EXPECT_EQ(second["name"].GetString(), protocol::Base64::encode("Ann Lee"));
    EXPECT_EQ(second["image"].GetString(),
              protocol::Base64::encode("https://pictures.example/ann"));
}

TEST_F(RankEndpointsTest, ABoardIsRecomputedOnceAMinute) {
    const std::string ann = server_.guestLogin("device-ann");
    const std::string bob = server_.guestLogin("device-bob");
    EXPECT_EQ(entries(ann, 1),
              (std::vector<std::string>{id(ann) + ":100000:1", id(bob) + ":100000:0"}));
    standing(bob, 1, 0, 500'000'000'000, 0, 0);
    // The first request computed the board, so Bob's new coins stay unseen 59 seconds later and
    // show at 60.
    server_.clock().advance(59);
    EXPECT_EQ(entries(ann, 1)[0], id(ann) + ":100000:1");
    server_.clock().advance(1);
    EXPECT_EQ(entries(ann, 1)[0], id(bob) + ":500000:0");
}

TEST_F(RankEndpointsTest, UnknownCategoriesAndPlayersAreRefused) {
    const std::string ann = server_.guestLogin("device-ann");
    // Boards run from 0 to 3, so "4" and "-1" lie just outside on either side; the other two are
    // not numbers.
    for (const char* what : {"4", "-1", "x", ""}) {
        EXPECT_EQ(server_.call("loadRank", {{"me", ann}, {"what", what}, {"lt", server_.lt()}}),
                  R"({"status":"fail"})")
            << what;
    }
    EXPECT_EQ(server_.call("loadRank", {{"me", "ZZZZZZZZ"}, {"what", "0"}, {"lt", server_.lt()}}),
              R"({"status":"fail"})");
}

}  // namespace
}  // namespace server::testing

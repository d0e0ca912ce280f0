/*
 * Drives the tournament requests of a running test server from the client's side: listing rounds,
 * ranking players, paying a finished round, showing past prizes, and operators ending or starting
 * rounds. Plays are mostly written straight into the store at the server clock's time, which fixes
 * scores and prize pools exactly; one test sends a real spin instead. The tests then move the
 * clock and read JSON answers, whose numbers arrive as strings. That clock decides which round is
 * running, so a play has to be recorded before the clock passes the end of its round.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../StoreQueries.h"
#include "../TestServer.h"
#include "protocol/Base64.h"
#include "server/base/Coins.h"
#include "server/math/ThemeCatalog.h"
#include "server/services/social/TournamentRounds.h"
#include "server/services/social/TournamentScoring.h"
#include "server/store/Store.h"
#include "server/store/economy/Ledger.h"
#include "server/store/players/PlayerRepository.h"

namespace server::testing {
namespace {

// The server starts on an hour boundary: theme 1's round runs from now for 3000 seconds.
constexpr std::int64_t kRoundEnd = TestServer::kStartTime + 3000;

// GoogleTest builds a new fixture for each test, so each one gets its own server whose clock
// starts at kStartTime.
class TournamentEndpointsTest : public ::testing::Test {
protected:
    std::int64_t playerId(const std::string& idCode) {
        return StoreQueries::playerId(server_.store(), idCode);
    }
    // What a spin or bonus game of the player brings the tournament of the theme.
    void play(const std::string& idCode, int gid, double bet, double prize) {
        // Amounts are whole millionths of a coin, so 0.5 coins becomes 500000. llround keeps a
        // product that lands just below a whole number from being cut to one less.
        const TournamentPlay play{playerId(idCode), gid, std::llround(bet * 1e6),
                                  std::llround(prize * 1e6), server_.clock().now()};
        // A failed ASSERT_TRUE leaves only this helper; the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(server_.store().write([&](Transaction& transaction) {
            TournamentScoring::addPlay(transaction, play);
            return true;
        }));
    }
    std::int64_t scalar(const std::string& sql, std::int64_t parameter) {
        return StoreQueries::integer(server_.store(), sql, {parameter});
    }
    // Counting ledger rows shows a second payment directly, which a balance alone would show only
    // as a wrong sum.
    std::int64_t prizeRows(const std::string& idCode) {
        return scalar(
            "SELECT COUNT(*) FROM ledger WHERE player_id = ? AND reason = "
            "'tournament_prize'",
            playerId(idCode));
    }
    std::string coins(const std::string& idCode) {
        return server_.ok("loadinfo", {{"uid", idCode}})["player"][0]["coins"].GetString();
    }
    // The URL holds the port this server got and the player's numeric id, so the expected text can
    // only be built at run time.
    std::string portrait(const std::string& idCode) {
        return protocol::Base64::encode("http://127.0.0.1:" + std::to_string(server_.port()) +
                                        "/avatars/p" + std::to_string(playerId(idCode)) + ".png");
    }
    rapidjson::Document rank(const std::string& idCode, int gid) {
        return server_.ok("loadTournamentRank", {{"me", idCode}, {"game", std::to_string(gid)}});
    }
    // A refusal carries no reason, so the whole body is compared. The parameters are taken by
    // value, which lets "lt" be added without changing the caller's map.
    bool refused(const std::string& endpoint, protocol::ParameterMap parameters) {
        parameters.emplace("lt", server_.lt());
        return server_.call(endpoint, parameters) == R"({"status":"fail"})";
    }
    // The answer's order is kept, so comparing with a vector checks the order of the themes as
    // well as which ones are listed.
    std::vector<int> listedThemes(const std::string& idCode) {
        std::vector<int> themes;
        const auto answer = server_.ok("loadTournament", {{"me", idCode}});
        for (const auto& item : answer["list"].GetArray()) {
            themes.push_back(std::stoi(item["gid"].GetString()));
        }
        return themes;
    }
    template <typename Work>
    void inStore(const Work& work) {
        // The callback returns false after a failed statement, so the test fails here even if the
        // expectations inside the work held.
        ASSERT_TRUE(server_.store().write([&](Transaction& transaction) {
            work(transaction);
            return !transaction.failed();
        }));
    }

    TestServer server_;
};

TEST_F(TournamentEndpointsTest, EveryThemeButThePausingOneListsItsRunningRound) {
    const std::string uid = server_.guestLogin("device-1");
    const auto answer = server_.ok("loadTournament", {{"me", uid}});
    ASSERT_TRUE(answer["list"].IsArray());
    // Theme 2 is the one in its break at the start time.
    EXPECT_EQ(listedThemes(uid), (std::vector<int>{1, 3, 4, 5, 6}));
    const auto& first = answer["list"][0];
    EXPECT_STREQ(first["gid"].GetString(), "1");
    // The clock has not moved since the start of the round, so the time left equals the full
    // length.
    EXPECT_STREQ(first["count"].GetString(), "3000");
    EXPECT_STREQ(first["total"].GetString(), "3000");
    EXPECT_STREQ(first["players"].GetString(), "0");
    // Nobody has played yet, so the pool is the seed alone.
    EXPECT_STREQ(first["prize"].GetString(), "5000");
    // Theme 6's hour began fifty minutes before theme 1's.
    const auto& last = answer["list"][4];
    EXPECT_STREQ(last["gid"].GetString(), "6");
    EXPECT_STREQ(last["count"].GetString(), "2400");
    EXPECT_STREQ(last["prize"].GetString(), "1215000");

    // An unknown player and a missing "me" get the same refusal.
    EXPECT_TRUE(refused("loadTournament", {{"me", "ZZZZZZZZ"}}));
    EXPECT_TRUE(refused("loadTournament", {}));
}

TEST_F(TournamentEndpointsTest, ARoundRanksItsPlayersThenPaysAndAnnouncesThemOnce) {
    const std::string first = server_.guestLogin("device-1");
    const std::string second = server_.guestLogin("device-2");
    const std::string loser = server_.guestLogin("device-3");
    // The first player reaches 500 in one play at the start time, while the second stands at 300
    // for now.
    play(first, 1, 100, 500);
    play(second, 1, 100, 300);
    play(loser, 1, 50, 0);
    // The second player reaches 300 + 200 = 500 only after these ten seconds, so the two equal
    // scores have different times. The bet of 0 in that play adds nothing to the pool.
    server_.clock().advance(10);
    // Equal scores: whoever reached the score first places first.
    play(second, 1, 0, 200);

    auto board = rank(second, 1);
    EXPECT_STREQ(board["count"].GetString(), "2990");
    EXPECT_STREQ(board["total"].GetString(), "3000");
    EXPECT_STREQ(board["players"].GetString(), "3");
    // 5000 seed and 2 % of 250 coins of bets.
    EXPECT_STREQ(board["prize"].GetString(), "5005");
    ASSERT_EQ(board["ranks"].Size(), 3u);
    // The rows are in the expected order of places. A score of 0 still gets a place on the board,
    // although it wins nothing later.
    const std::string expected[][3] = {
        {first, "1", "500"}, {second, "2", "500"}, {loser, "3", "0"}};
    for (rapidjson::SizeType index = 0; index < 3; ++index) {
        const auto& entry = board["ranks"][index];
        const std::string& idCode = expected[index][0];
        EXPECT_EQ(entry["ranking"].GetString(), expected[index][1]);
        EXPECT_EQ(entry["score"].GetString(), expected[index][2]);
        EXPECT_EQ(entry["ucode"].GetString(), std::to_string(playerId(idCode)));
        // The board was requested by the second player, so only that row is marked as the asker's
        // own.
        EXPECT_EQ(entry["self"].GetString(), std::string(idCode == second ? "1" : "0"));
        EXPECT_STREQ(entry["name"].GetString(), "");
        EXPECT_EQ(entry["image"].GetString(), portrait(idCode));
    }
    // The prizes are shares of the pool of 5005: 30 % gives 1501.5 for place 1, and 1.1 % gives
    // 55.055 for the last row, which stands for a span of places.
    ASSERT_EQ(board["prizes"].Size(), 6u);
    EXPECT_STREQ(board["prizes"][0]["ranking"].GetString(), "1");
    EXPECT_STREQ(board["prizes"][0]["prize"].GetString(), "1501.5");
    EXPECT_STREQ(board["prizes"][5]["ranking"].GetString(), "11-20");
    EXPECT_STREQ(board["prizes"][5]["prize"].GetString(), "55.055");

    // The end is exclusive: at exactly kRoundEnd the round is over and its prizes can be
    // collected.
    server_.clock().set(kRoundEnd);
    const auto award = server_.ok("loadOtherInfo", {{"me", first}});
    ASSERT_TRUE(award.HasMember("tournament"));
    // Kept to show below that a repeated answer names the same award and not a new one.
    const std::string rid = award["tournament"]["rid"].GetString();
    EXPECT_STREQ(award["tournament"]["place"].GetString(), "1");
    EXPECT_STREQ(award["tournament"]["prize"].GetString(), "1501.5");
    // The guest's 100000 coins plus 1501.5. The plays above went straight to the tournament and
    // never charged or paid the wallet.
    EXPECT_EQ(coins(first), "101501.5");
    // Place 2 takes 20 % of the pool: 5005 * 0.2 = 1001.
    EXPECT_STREQ(server_.ok("loadOtherInfo", {{"me", second}})["tournament"]["prize"].GetString(),
                 "1001");
    EXPECT_EQ(coins(second), "101001");
    // A place without a score wins nothing; the others hear of the winner.
    const auto news = server_.ok("loadOtherInfo", {{"me", loser}});
    EXPECT_FALSE(news.HasMember("tournament"));
    EXPECT_EQ(news["notice"]["ucode"].GetString(), std::to_string(playerId(first)));
    EXPECT_STREQ(news["notice"]["type"].GetString(), "2");
    EXPECT_STREQ(news["notice"]["prize"].GetString(), "1501.5");

    // The same result comes again while an answer could have been lost, then never; the
    // prize was credited once however often anyone asked.
    server_.clock().advance(30);
    EXPECT_EQ(server_.ok("loadOtherInfo", {{"me", first}})["tournament"]["rid"].GetString(), rid);
    // Now 30 + 31 = 61 seconds have passed since the first answer. The award still came at 30
    // seconds and is gone here.
    server_.clock().advance(31);
    EXPECT_FALSE(server_.ok("loadOtherInfo", {{"me", first}}).HasMember("tournament"));
    EXPECT_EQ(coins(first), "101501.5");
    EXPECT_EQ(prizeRows(first), 1);
    EXPECT_EQ(prizeRows(loser), 0);
    // The audit has to come back empty after the award was asked for several times.
    server_.store().read([](Transaction& transaction) {
        EXPECT_TRUE(Ledger::audit(transaction).empty());
        return true;
    });

    const auto history = server_.ok("loadTHistory", {{"me", first}});
    ASSERT_EQ(history["list"].Size(), 1u);
    EXPECT_STREQ(history["list"][0]["gid"].GetString(), "1");
    EXPECT_STREQ(history["list"][0]["prize"].GetString(), "1501.5");
    EXPECT_STREQ(history["list"][0]["place"].GetString(), "1");
    // The date is the end of the round, although the history is read 61 seconds later.
    EXPECT_EQ(history["list"][0]["date"].GetString(), std::to_string(kRoundEnd));
    EXPECT_EQ(server_.ok("loadTHistory", {{"me", loser}})["list"].Size(), 0u);

    // Theme 1 now pauses: its panel announces the next round.
    EXPECT_EQ(listedThemes(first), (std::vector<int>{2, 3, 4, 5, 6}));
    // During the break the board still answers, but with no time left and with empty lists instead
    // of the finished round's results.
    board = rank(first, 1);
    EXPECT_STREQ(board["count"].GetString(), "0");
    EXPECT_STREQ(board["players"].GetString(), "0");
    EXPECT_EQ(board["ranks"].Size(), 0u);
    EXPECT_EQ(board["prizes"].Size(), 0u);
}

// Takes the real path, from the spin request to the board, instead of writing the play with
// play().
TEST_F(TournamentEndpointsTest, ASpinEntersTheThemesRoundWithItsPrizeAndBet) {
    const std::string uid = server_.guestLogin("device-1");
    server_.ok("spin", {{"uid", uid}, {"game", "1"}, {"line", "50"}, {"bet", "1"}, {"fs", "0"}});
    // The win is not known beforehand, so it is read from the stored spin. Formatting it with
    // Coins::format gives the text that the board must show as the score.
    const std::int64_t prize =
        scalar("SELECT prize FROM spins WHERE player_id = ? AND gid = 1", playerId(uid));
    const auto board = rank(uid, 1);
    EXPECT_STREQ(board["players"].GetString(), "1");
    // 5000 seed and 2 % of the 50 coins bet.
    EXPECT_STREQ(board["prize"].GetString(), "5001");
    ASSERT_EQ(board["ranks"].Size(), 1u);
    EXPECT_EQ(board["ranks"][0]["score"].GetString(), Coins::format(prize));
    EXPECT_STREQ(board["ranks"][0]["self"].GetString(), "1");
    // Other themes' rounds are untouched.
    EXPECT_STREQ(rank(uid, 3)["players"].GetString(), "0");
}

TEST_F(TournamentEndpointsTest, TheHistorySettlesARoundThatEndedUnasked) {
    const std::string uid = server_.guestLogin("device-1");
    play(uid, 3, 10, 25);
    // An hour is longer than a round of 3000 seconds, and no request is sent between the play and
    // the history. The history answer therefore already has to contain the settled round.
    server_.clock().advance(3600);
    const auto history = server_.ok("loadTHistory", {{"me", uid}});
    ASSERT_EQ(history["list"].Size(), 1u);
    EXPECT_STREQ(history["list"][0]["gid"].GetString(), "3");
    // Theme 3's seed is 1000 spins of 120 lines at 0.5; the winner takes 30 %.
    EXPECT_STREQ(history["list"][0]["prize"].GetString(), "18000");
}

TEST_F(TournamentEndpointsTest, ThePlayersOwnPlaceFollowsTheLeaders) {
    std::vector<std::string> players;
    for (int index = 0; index < 12; ++index) {
        players.push_back(server_.guestLogin("device-" + std::to_string(index)));
        // The scores fall from 100 to 89 in order of joining, so the player at index 0 holds place
        // 1 and the one at index 11 holds place 12.
        play(players.back(), 1, 1, 100 - index);
    }
    const auto board = rank(players.back(), 1);
    // Ten leaders and the asking player's own row. Place 11 is left out, so the row at index 10
    // carries ranking 12.
    ASSERT_EQ(board["ranks"].Size(), 11u);
    EXPECT_STREQ(board["ranks"][9]["ranking"].GetString(), "10");
    EXPECT_STREQ(board["ranks"][10]["ranking"].GetString(), "12");
    EXPECT_STREQ(board["ranks"][10]["self"].GetString(), "1");
    // A player who is already among the leaders gets no extra row.
    EXPECT_EQ(rank(players.front(), 1)["ranks"].Size(), 10u);
}

TEST_F(TournamentEndpointsTest, OperatorsEndRoundsEarlyAndStartThemInABreak) {
    const std::string uid = server_.guestLogin("device-1");
    play(uid, 1, 10, 25);
    // Moves into the middle of theme 1's round, which would still have 2900 seconds to run.
    server_.clock().advance(100);
    const ThemeCatalog& catalog = ThemeCatalog::builtIn();
    // The four calls share one transaction, so each later call sees what the earlier ones changed.
    inStore([&](Transaction& transaction) {
        EXPECT_TRUE(TournamentRounds::end(transaction, *catalog.find(1), server_.clock().now()));
        // Theme 2 pauses now; an operator's round runs in its break.
        EXPECT_TRUE(TournamentRounds::start(transaction, *catalog.find(2), 600, std::nullopt,
                                            server_.clock().now()));
        // Refusals come back as results with a reason. They must not fail the transaction, or
        // inStore would report it.
        EXPECT_EQ(TournamentRounds::start(transaction, *catalog.find(2), 600, std::nullopt,
                                          server_.clock().now())
                      .reason(),
                  "round_running");
        EXPECT_EQ(
            TournamentRounds::end(transaction, *catalog.find(1), server_.clock().now()).reason(),
            "no_round_running");
    });
    // The ended round paid at once, and its slot stays closed until theme 1's next hour.
    EXPECT_STREQ(server_.ok("loadOtherInfo", {{"me", uid}})["tournament"]["place"].GetString(),
                 "1");
    // Theme 1 is missing although its regular time has not run out, and theme 2 is listed only
    // because of the operator's round.
    EXPECT_EQ(listedThemes(uid), (std::vector<int>{2, 3, 4, 5, 6}));
    const auto board = rank(uid, 2);
    // The clock has not moved since the operator's start, so the requested 600 seconds are both
    // the time left and the length.
    EXPECT_STREQ(board["count"].GetString(), "600");
    EXPECT_STREQ(board["total"].GetString(), "600");
    // The round was started with std::nullopt in place of an amount, and its pool is 16200.
    EXPECT_STREQ(board["prize"].GetString(), "16200");
    // At the next hour theme 1 opens again without help, and theme 2 is back in its break.
    server_.clock().set(TestServer::kStartTime + 3600);
    EXPECT_EQ(listedThemes(uid), (std::vector<int>{1, 3, 4, 5, 6}));
}

TEST_F(TournamentEndpointsTest, MalformedOrForeignRequestsAreRefused) {
    const std::string uid = server_.guestLogin("device-1");
    // The themes run from 1 to 6, so "0" and "7" lie just outside the range; the other two are not
    // numbers.
    for (const char* game : {"0", "7", "x", ""}) {
        EXPECT_TRUE(refused("loadTournamentRank", {{"me", uid}, {"game", game}})) << game;
    }
    EXPECT_TRUE(refused("loadTournamentRank", {{"me", uid}}));
    EXPECT_TRUE(refused("loadTournamentRank", {{"me", "ZZZZZZZZ"}, {"game", "1"}}));
    EXPECT_TRUE(refused("loadTHistory", {{"me", "ZZZZZZZZ"}}));
    EXPECT_TRUE(refused("loadTHistory", {{"me", ""}}));
}

}  // namespace
}  // namespace server::testing

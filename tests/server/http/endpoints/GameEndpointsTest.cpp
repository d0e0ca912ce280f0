/*
 * Plays the slot game through the HTTP endpoints and checks answers, stored rows and ledger
 * against outcomes known in advance. A test searches for a seed that gives the wanted spin or
 * bonus box, queues it in random_, and sends the request that makes the server draw from it.
 * Replaying the same seed locally gives the expected symbols and prize. Seeds are used in the
 * order they are queued, so each must be in place before its request, and the line count of the
 * search must be the one the server plays.
 */
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../../StoreQueries.h"
#include "../ScriptedRandomSource.h"
#include "../TestServer.h"
#include "server/base/Coins.h"
#include "server/math/GameMath.h"
#include "server/store/Store.h"
#include "server/store/economy/Ledger.h"
#include "server/store/players/PlayerRepository.h"

namespace server::testing {
namespace {

// The balance of a new guest. Amounts in the store are whole numbers of millionths of a coin,
// which keeps the sums in these tests exact.
constexpr std::int64_t kStartingCoins = Coins::fromWhole(100'000);

// The bet per line as the client sends it: "%f", six digits after the point.
std::string betText(double bet) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", bet);
    return text;
}

std::vector<int> integers(const rapidjson::Value& array) {
    std::vector<int> values;
    for (const auto& value : array.GetArray()) {
        values.push_back(value.GetInt());
    }
    return values;
}

class GameEndpointsTest : public ::testing::Test {
protected:
    // The parsed answer; null for {"status":"fail"} or no answer at all.
    // A second passes before each request, as between a player's requests: a request equal to
    // an earlier one in "lt" too would be answered as its repeat.
    rapidjson::Document send(const std::string& endpoint, protocol::ParameterMap parameters) {
        server_.clock().advance(1);
        // Comes after the clock step, so the default is the new second; an "lt" given by the
        // caller is kept.
        parameters.try_emplace("lt", server_.lt());
        rapidjson::Document document;
        const auto text = server_.call(endpoint, parameters);
        if (!text || document.Parse(text->c_str()).HasParseError() || !document.IsObject() ||
            document["status"] != "ok") {
            // Many tests expect a refusal, so it comes back as null without being recorded as a
            // failure, unlike in TestServer::ok().
            document.SetNull();
        }
        return document;
    }
    rapidjson::Document spin(const std::string& uid, int lines, double bet, bool free = false,
                             int game = 1) {
        return send("spin", {{"uid", uid},
                             {"game", std::to_string(game)},
                             {"line", std::to_string(lines)},
                             {"bet", betText(bet)},
                             {"fs", free ? "1" : "0"}});
    }
    rapidjson::Document pending(const std::string& uid, int game = 1) {
        return send("loadscatterandbonus", {{"me", uid}, {"game", std::to_string(game)}});
    }
    // `elems` holds the chips staked on each of the eight items, each number followed by a comma:
    // "0,0,0,0,0,0,0,5," puts 5 chips on item 8.
    rapidjson::Document play(const std::string& uid, const std::string& elems, bool free) {
        return send("bonus",
                    {{"uid", uid}, {"game", "1"}, {"elems", elems}, {"fs", free ? "1" : "0"}});
    }

    // Queues the first seed whose spin satisfies `wanted` and returns the spin it gives.
    SpinOutcome queueSpin(int lines, const std::function<bool(const SpinOutcome&)>& wanted) {
        // `lines` must be the count the server will play, which for a free spin is the stored one
        // and not the one in the request. The search uses theme 1, so the seed fits spins on that
        // theme.
        const std::uint64_t seed = ScriptedRandomSource::seedForSpin(theme1_, lines, wanted);
        random_.queue(seed);
        // A fresh generator on the same seed repeats the draws that the server will make.
        Random replay(seed);
        return theme1_.spin(lines, replay);
    }
    void queueBox(int box) {
        random_.queue(ScriptedRandomSource::seedForBox(math_.catalog().bonusRing(), box));
    }

    std::int64_t scalar(const std::string& sql, std::initializer_list<SqlValue> parameters = {}) {
        return StoreQueries::integer(server_.store(), sql, parameters);
    }
    std::int64_t coins(const std::string& uid) {
        return scalar("SELECT coins FROM players WHERE id_code = ?", {uid});
    }
    // Writes to the tables without a ledger entry, which suits levels, experience and empty banks.
    // Coins go through leaveCoins() instead, so that balance and ledger move together.
    void execute(const std::string& sql, std::initializer_list<SqlValue> parameters) {
        server_.store().write([&](Transaction& transaction) {
            transaction.execute(sql, parameters);
            return true;
        });
    }
    void setLevel(const std::string& uid, int level) {
        execute("UPDATE players SET level = ? WHERE id_code = ?", {level, uid});
    }
    // Leaves the player `micros` coins, through the ledger.
    void leaveCoins(const std::string& uid, std::int64_t micros) {
        server_.store().write([&](Transaction& transaction) {
            const auto id = PlayerRepository::findByIdCode(transaction, uid);
            // Books the difference between target and current balance: leaving 99 of 100,000 coins
            // books -99,901. The player must exist, as the ID is used directly.
            return Ledger::changeCoins(transaction, *id, micros - coins(uid), "test", "", 0)
                .has_value();
        });
    }
    bool ledgerAgrees() { return StoreQueries::ledgerMismatches(server_.store()).empty(); }

    // Declared before server_, which takes a reference to it when constructed and is destroyed
    // before it.
    ScriptedRandomSource random_;
    TestServer server_{random_};
    // The seed searches run on the built-in math, so they fit as long as the server plays by the
    // same tables. It stands before theme1_, which is initialised from it.
    const GameMath& math_ = GameMath::builtIn();
    const SlotMachine& theme1_ = *math_.machine(1);
};

TEST_F(GameEndpointsTest, GameInfoDescribesTheThemeInTheClientsTypes) {
    const std::string uid = server_.guestLogin("device-1");
    const auto answer = send("loadGameInfo", {{"me", uid}, {"gid", "3"}});
    ASSERT_TRUE(answer.IsObject());
    // "gid" must be a JSON number, while the fields after it must be strings.
    ASSERT_TRUE(answer["gid"].IsInt());
    EXPECT_EQ(answer["gid"].GetInt(), 3);
    EXPECT_STREQ(answer["elemnum"].GetString(), "12");
    EXPECT_STREQ(answer["maxline"].GetString(), "120");
    EXPECT_STREQ(answer["betitems"].GetString(), "0.5,1,2,5,10,20");
    EXPECT_STREQ(answer["plv"].GetString(), "10");

    // Covers an unknown and an empty player, two theme numbers that do not exist and one that is
    // not a number.
    for (const auto& [me, gid] : std::vector<std::pair<std::string, std::string>>{
             {"NOBODY00", "1"}, {uid, "7"}, {uid, "0"}, {uid, "x"}, {"", "1"}}) {
        EXPECT_TRUE(send("loadGameInfo", {{"me", me}, {"gid", gid}}).IsNull()) << me << " " << gid;
    }
    EXPECT_TRUE(send("loadGameInfo", {{"me", uid}}).IsNull());
}

TEST_F(GameEndpointsTest, ASpinTakesTheBetPaysTheLinesAndAnswersInTheClientsTypes) {
    const std::string uid = server_.guestLogin("device-1");
    // A plain spin with a line win gives one bet and one prize to check, with no free spins or
    // bonus chips beside them.
    const SpinOutcome expected = queueSpin(50, [](const SpinOutcome& outcome) {
        return ScriptedRandomSource::isPlainSpin(outcome) && outcome.linePay > 0;
    });
    const auto answer = spin(uid, 50, 0.2);
    ASSERT_TRUE(answer.IsObject());
    EXPECT_STREQ(answer["code"].GetString(), "ok");
    EXPECT_STREQ(answer["uid"].GetString(), uid.c_str());
    EXPECT_STREQ(answer["lt"].GetString(), server_.lt().c_str());
    EXPECT_EQ(integers(answer["result"]),
              std::vector<int>(expected.window.cells.begin(), expected.window.cells.end()));
    EXPECT_EQ(integers(answer["lines"]), expected.winningLines());
    ASSERT_TRUE(answer["prize"].IsDouble());
    // prizeMicros() takes the bet per line, not the total bet, and returns millionths; dividing by
    // 1e6 gives the coins that the answer shows.
    const std::int64_t prize = expected.prizeMicros(Coins::parse("0.2").value());
    EXPECT_DOUBLE_EQ(answer["prize"].GetDouble(), static_cast<double>(prize) / 1e6);
    EXPECT_STREQ(answer["bigwin"].GetString(), "0");
    EXPECT_STREQ(answer["capital"].GetString(), "0");
    EXPECT_STREQ(answer["freespin"].GetString(), "0");

    // 50 lines of 0.2 cost 10 coins, and the same 10 coins give the 10 experience points checked
    // below.
    EXPECT_EQ(coins(uid), kStartingCoins - Coins::fromWhole(10) + prize);
    const auto record = send("loadinfo", {{"uid", uid}});
    EXPECT_STREQ(record["player"][0]["exp"].GetString(), "10");
    // The subquery relies on this being the one spin in the database. Bet and prize must both
    // refer to it, hence two rows.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE reason IN ('spin_bet', 'spin_prize') "
                     "AND reference = (SELECT 'spin:' || id FROM spins)"),
              2);
    // A first win is also the highest so far.
    EXPECT_EQ(scalar("SELECT top_win FROM players WHERE id_code = ?", {uid}), prize);
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(GameEndpointsTest, APrizeOfWholeCoinsIsStillAFloatingPointNumber) {
    const std::string uid = server_.guestLogin("device-1");
    queueSpin(50, [](const SpinOutcome& outcome) {
        return ScriptedRandomSource::isPlainSpin(outcome) && outcome.linePay > 0;
    });
    const auto paying = spin(uid, 50, 1.0);
    ASSERT_TRUE(paying.IsObject());
    // The parser reads a number written without a decimal point as an integer, so a prize sent as
    // 5 instead of 5.0 would fail here.
    EXPECT_TRUE(paying["prize"].IsDouble());
    // A prize of zero must keep the decimal point too, and its list of lines must be present but
    // empty.
    queueSpin(50, [](const SpinOutcome& outcome) {
        return ScriptedRandomSource::isPlainSpin(outcome) && outcome.linePay == 0;
    });
    const auto losing = spin(uid, 50, 1.0);
    ASSERT_TRUE(losing.IsObject());
    ASSERT_TRUE(losing["prize"].IsDouble());
    EXPECT_EQ(losing["prize"].GetDouble(), 0.0);
    EXPECT_TRUE(losing["lines"].GetArray().Empty());
}

TEST_F(GameEndpointsTest, InvalidSpinsAreRefusedAndChangeNothing) {
    const std::string uid = server_.guestLogin("device-1");
    // Each case spoils or leaves out one parameter of a valid request: theme 1, 50 lines, a bet of
    // 1 and no free spin.
    const struct {
        const char* what;
        protocol::ParameterMap parameters;
    } cases[] = {
        {"unknown player",
         {{"uid", "NOBODY00"}, {"game", "1"}, {"line", "50"}, {"bet", "1"}, {"fs", "0"}}},
        {"unknown theme", {{"uid", uid}, {"game", "9"}, {"line", "50"}, {"bet", "1"}, {"fs", "0"}}},
        {"no lines", {{"uid", uid}, {"game", "1"}, {"line", "0"}, {"bet", "1"}, {"fs", "0"}}},
        {"lines above the theme's",
         {{"uid", uid}, {"game", "1"}, {"line", "51"}, {"bet", "1"}, {"fs", "0"}}},
        {"bet not in the list",
         {{"uid", uid}, {"game", "1"}, {"line", "50"}, {"bet", "0.300000"}, {"fs", "0"}}},
        {"bet of no coins",
         {{"uid", uid}, {"game", "1"}, {"line", "50"}, {"bet", "0"}, {"fs", "0"}}},
        {"bet not a number",
         {{"uid", uid}, {"game", "1"}, {"line", "50"}, {"bet", "1e2"}, {"fs", "0"}}},
        {"free-spin flag not 0 or 1",
         {{"uid", uid}, {"game", "1"}, {"line", "50"}, {"bet", "1"}, {"fs", "2"}}},
        {"free spin without free spins",
         {{"uid", uid}, {"game", "1"}, {"line", "50"}, {"bet", "1"}, {"fs", "1"}}},
        {"no bet", {{"uid", uid}, {"game", "1"}, {"line", "50"}, {"fs", "0"}}},
        {"no theme", {{"uid", uid}, {"line", "50"}, {"bet", "1"}, {"fs", "0"}}},
    };
    for (const auto& refused : cases) {
        EXPECT_TRUE(send("spin", refused.parameters).IsNull()) << refused.what;
    }
    // A refused spin takes no bet and leaves no row behind.
    EXPECT_EQ(coins(uid), kStartingCoins);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM spins"), 0);
}

TEST_F(GameEndpointsTest, ALowLevelOrTooFewCoinsAreRefusedWithTheirCodes) {
    const std::string uid = server_.guestLogin("device-1");
    // Theme 1 opens its bet 2 at level 2; theme 2 opens at level 5.
    EXPECT_STREQ(spin(uid, 50, 2.0)["code"].GetString(), "lesslv");
    // Here the theme itself is closed to a level 1 player, while above it was the bet.
    EXPECT_STREQ(spin(uid, 81, 0.2, false, 2)["code"].GetString(), "lesslv");
    // With level 2 the bet of 2 is open, so coins are the one obstacle left: 50 lines of 2 cost
    // 100, and the player holds 99.
    setLevel(uid, 2);
    leaveCoins(uid, Coins::fromWhole(99));
    EXPECT_STREQ(spin(uid, 50, 2.0)["code"].GetString(), "lesscoin");
    EXPECT_EQ(coins(uid), Coins::fromWhole(99));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM spins"), 0);
    queueSpin(49, ScriptedRandomSource::isPlainSpin);
    EXPECT_STREQ(spin(uid, 49, 2.0)["code"].GetString(), "ok");  // 98 coins: just enough
}

TEST_F(GameEndpointsTest, ARepeatedSpinGetsTheFirstAnswerAndChangesNothing) {
    const std::string uid = server_.guestLogin("device-1");
    // Uses call() on the test server instead of send(), which would advance the clock. Both
    // requests carry the same "lt" and are equal in every parameter.
    const protocol::ParameterMap parameters{{"uid", uid},   {"game", "1"},
                                            {"line", "50"}, {"bet", betText(0.5)},
                                            {"fs", "0"},    {"lt", server_.lt()}};
    const auto first = server_.call("spin", parameters);
    const std::int64_t coinsAfterFirst = coins(uid);
    const auto again = server_.call("spin", parameters);
    ASSERT_TRUE(first && again);
    // No seed is queued, so a second real spin would draw from another seed. Equal text shows that
    // the stored answer was returned.
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(coins(uid), coinsAfterFirst);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM spins"), 1);
}

TEST_F(GameEndpointsTest, ExperienceFillsLevelsAndTheirRewardsArePaid) {
    const std::string uid = server_.guestLogin("device-1");
    // Level 1 is full at 400 experience; a spin of 50 coins from 390 completes it.
    execute("UPDATE players SET exp = 390 WHERE id_code = ?", {uid});
    // A spin without a prize, so that the bet and the level reward are the only changes to the
    // coins.
    queueSpin(50, [](const SpinOutcome& outcome) {
        return ScriptedRandomSource::isPlainSpin(outcome) && outcome.linePay == 0;
    });
    ASSERT_TRUE(spin(uid, 50, 1.0).IsObject());
    const auto record = send("loadinfo", {{"uid", uid}});
    const auto& player = record["player"][0];
    EXPECT_STREQ(player["lv"].GetString(), "2");
    // 390 + 50 = 440 experience; level 1 uses up 400 and the remaining 40 carry over into level 2.
    EXPECT_STREQ(player["exp"].GetString(), "40");
    EXPECT_STREQ(player["statusPoints"].GetString(), "5");
    EXPECT_STREQ(player["statusLv"].GetString(), "1");
    // The bet went and the reward of level 1 (400 / 100 coins) came.
    EXPECT_EQ(coins(uid), kStartingCoins - Coins::fromWhole(50) + Coins::fromWhole(4));
    EXPECT_EQ(scalar("SELECT delta FROM ledger WHERE reason = 'level_up'"), Coins::fromWhole(4));
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(GameEndpointsTest, ActiveBanksKeepTheirShareOfEveryPaidBet) {
    const std::string uid = server_.guestLogin("device-1");
    const std::int64_t player = scalar("SELECT id FROM players WHERE id_code = ?", {uid});
    // Inserted directly with a balance of zero, because BankService::activate() would add an
    // opening balance and hide the small shares checked here.
    for (const int type : {1, 2}) {
        execute(
            "INSERT INTO banks (player_id, bank_type, balance, activated_at) VALUES (?, ?, 0, 0)",
            {player, type});
    }
    // High enough for the bet of 5 per line in the second spin.
    setLevel(uid, 4);
    const auto bank = [&](int type) {
        return scalar("SELECT balance FROM banks WHERE player_id = ? AND bank_type = ?",
                      {player, type});
    };
    queueSpin(50, ScriptedRandomSource::isPlainSpin);
    ASSERT_TRUE(spin(uid, 50, 1.0).IsObject());  // 50 coins: below bank 1's 100
    EXPECT_EQ(bank(1), 0);
    // Bank 2 keeps 3 percent of the bet: 1.5 of 50 coins.
    EXPECT_EQ(bank(2), Coins::parse("1.5").value());
    queueSpin(50, ScriptedRandomSource::isPlainSpin);
    ASSERT_TRUE(spin(uid, 50, 5.0).IsObject());  // 250 coins
    // Bank 1 keeps 1 percent, 2.5 of 250 coins. Bank 2 adds 7.5 to its 1.5, which makes 9.
    EXPECT_EQ(bank(1), Coins::parse("2.5").value());
    EXPECT_EQ(bank(2), Coins::fromWhole(9));
    // Two entries for bank 2 and one for bank 1: a bet too small for a bank books nothing, not
    // even a zero.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE account IN ('bank1', 'bank2')"), 3);
    // Sorted newest first, so the value read belongs to the second spin and must match the bank's
    // balance.
    EXPECT_EQ(scalar("SELECT balance_after FROM ledger WHERE account = 'bank2' ORDER BY id DESC"),
              Coins::fromWhole(9));
}

TEST_F(GameEndpointsTest, ABigWinIsToldToTheOtherPlayers) {
    const std::string winner = server_.guestLogin("device-1");
    const std::string other = server_.guestLogin("device-2");
    // Without free spins or bonus chips, the big win is the one thing this spin has to report.
    const SpinOutcome expected = queueSpin(50, [](const SpinOutcome& outcome) {
        return outcome.bigWin && outcome.freeSpins == 0 && outcome.bonusChips == 0;
    });
    const auto answer = spin(winner, 50, 1.0);
    ASSERT_TRUE(answer.IsObject());
    EXPECT_STREQ(answer["bigwin"].GetString(), "1");
    const auto news = send("loadOtherInfo", {{"me", other}});
    ASSERT_TRUE(news.HasMember("notice"));
    EXPECT_STREQ(news["notice"]["type"].GetString(), "1");
    // The notice carries the prize as formatted text, so the expected amount is formatted the same
    // way.
    EXPECT_EQ(news["notice"]["prize"].GetString(),
              Coins::format(expected.prizeMicros(Coins::fromWhole(1))));
    // The winner is not told of their own win.
    EXPECT_FALSE(send("loadOtherInfo", {{"me", winner}}).HasMember("notice"));
}

TEST_F(GameEndpointsTest, ASessionPlaysSpinsFreeSpinsAndACompleteBonusGame) {
    ASSERT_TRUE(send("handshake", {{"did", "device-1"}}).IsObject());
    const std::string uid = server_.guestLogin("device-1");
    ASSERT_TRUE(send("loadinfo", {{"uid", uid}}).IsObject());
    ASSERT_TRUE(send("loadGameInfo", {{"me", uid}, {"gid", "1"}}).IsObject());
    EXPECT_FALSE(pending(uid).HasMember("snum"));  // nothing pending: the client must not spin
    EXPECT_FALSE(pending(uid).HasMember("bcapital"));

    // A paid spin at 20 lines of 0.5 wins 10 free spins and a bonus game of 10 chips.
    const SpinOutcome winning = queueSpin(20, [](const SpinOutcome& outcome) {
        return outcome.scatters == 3 && outcome.bonusSymbols == 3;
    });
    const auto won = spin(uid, 20, 0.5);
    ASSERT_TRUE(won.IsObject());
    EXPECT_STREQ(won["freespin"].GetString(), "10");
    EXPECT_STREQ(won["capital"].GetString(), "10");
    // 20 lines of 0.5 cost 10 coins. Any line win of this spin is added at once, while the bonus
    // chips are paid when their game ends.
    std::int64_t expectedCoins =
        kStartingCoins - Coins::fromWhole(10) + winning.prizeMicros(Coins::parse("0.5").value());
    EXPECT_EQ(coins(uid), expectedCoins);

    auto features = pending(uid);
    ASSERT_TRUE(features["snum"].IsInt() && features["sline"].IsInt() &&
                features["sbet"].IsDouble());
    EXPECT_EQ(features["snum"].GetInt(), 10);
    EXPECT_EQ(features["sline"].GetInt(), 20);
    EXPECT_EQ(features["sbet"].GetDouble(), 0.5);
    ASSERT_TRUE(features["bcapital"].IsInt() && features["bbet"].IsDouble());
    EXPECT_EQ(features["bcapital"].GetInt(), 10);
    EXPECT_EQ(features["bbet"].GetDouble(), 10.0);  // a chip is worth the total bet
    EXPECT_STREQ(features["belems"].GetString(), "");
    EXPECT_EQ(features["bfreenum"].GetInt(), 0);
    EXPECT_EQ(features["bwin"].GetInt(), 0);

    // Free spins come first, and are played at 20 lines of 0.5 whatever the request says.
    EXPECT_TRUE(spin(uid, 20, 0.5).IsNull());
    // The request asks for 50 lines of 1, but the seed is searched for 20 lines and the prize
    // counted at 0.5. The sums agree only if the server uses the stake stored with the free spins.
    // Plain spins win no further ones, so exactly ten are played.
    for (int left = 10; left > 0; --left) {
        const SpinOutcome free = queueSpin(20, ScriptedRandomSource::isPlainSpin);
        const auto answer = spin(uid, 50, 1.0, true);
        ASSERT_TRUE(answer.IsObject()) << left;
        expectedCoins += free.prizeMicros(Coins::parse("0.5").value());
    }
    EXPECT_EQ(coins(uid), expectedCoins);
    // Free spins are recorded with the stored line count and a total bet of zero.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM spins WHERE is_free = 1 AND line_count = 20 AND "
                     "total_bet = 0"),
              10);
    // With the last free spin played, the feature is gone from the pending answer and another free
    // spin is refused.
    EXPECT_FALSE(pending(uid).HasMember("snum"));
    EXPECT_TRUE(spin(uid, 20, 0.5, true).IsNull());

    // The bonus game: 5 chips on item 8 stop on its large box (120 per chip), then the last 5
    // on item 1 stop on a lucky box; its 3 free plays replay them, the last one ends the game.
    queueBox(23);
    // Stakes half of the 10 chips. The box pays 120 per chip, so 5 chips win 600, and the game
    // goes on because 5 chips are left.
    auto result = play(uid, "0,0,0,0,0,0,0,5,", false);
    ASSERT_TRUE(result.IsObject());
    EXPECT_EQ(result["result"].GetInt(), 23);
    EXPECT_EQ(result["prize"].GetInt(), 600);
    EXPECT_EQ(result["free"].GetInt(), 0);
    EXPECT_FALSE(result.HasMember("final"));
    queueBox(5);
    // Stakes the last 5 chips. The lucky box pays nothing itself but gives three free plays, which
    // keep the game open although no chips remain.
    result = play(uid, "5,0,0,0,0,0,0,0,", false);
    ASSERT_TRUE(result.IsObject());
    EXPECT_EQ(result["free"].GetInt(), 3);
    EXPECT_EQ(result["prize"].GetInt(), 0);
    for (int freePlay = 1; freePlay <= 3; ++freePlay) {
        queueBox(0);  // item 1's large box: 5 per chip
        // A free play has to repeat the stake that won it, and takes no chips.
        result = play(uid, "5,0,0,0,0,0,0,0,", true);
        ASSERT_TRUE(result.IsObject());
        EXPECT_EQ(result["prize"].GetInt(), 25);
        // "final" appears on the third free play, when neither chips nor free plays are left.
        EXPECT_EQ(result.HasMember("final"), freePlay == 3);
    }
    EXPECT_STREQ(result["final"].GetString(), "1");
    // The game won 600 + 0 + 3 * 25 = 675 chips, each worth the 10 coins of the winning spin's
    // total bet: 6750 coins.
    expectedCoins += Coins::fromWhole(675 * 10);
    EXPECT_EQ(coins(uid), expectedCoins);
    EXPECT_FALSE(pending(uid).HasMember("bcapital"));
    // Two paid plays and three free ones.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM bonus_plays"), 5);
    // The whole win is booked as one entry that refers to the final play.
    EXPECT_EQ(scalar("SELECT delta FROM ledger WHERE reason = 'bonus_win' AND reference = "
                     "(SELECT 'bonus:' || id FROM bonus_plays WHERE is_final = 1)"),
              Coins::fromWhole(6750));
    EXPECT_TRUE(play(uid, "1,0,0,0,0,0,0,0,", false).IsNull());  // the game is over
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(GameEndpointsTest, BonusPlaysThatBreakTheGamesRulesAreRefused) {
    const std::string uid = server_.guestLogin("device-1");
    EXPECT_TRUE(play(uid, "1,0,0,0,0,0,0,0,", false).IsNull());  // no bonus game
    // A bonus game with no free spins and no line win, so the coins change by the bet alone.
    queueSpin(50, [](const SpinOutcome& outcome) {
        return outcome.bonusSymbols == 3 && outcome.scatters < 3 && outcome.linePay == 0;
    });
    ASSERT_STREQ(spin(uid, 50, 0.1)["capital"].GetString(), "10");
    for (const auto& [elems, free] : std::vector<std::pair<std::string, bool>>{
             {"0,0,0,0,0,0,0,0,", false},    // nothing staked
             {"0,0,0,0,0,0,0,11,", false},   // more than the 10 chips held
             {"1,0,0,0,0,0,0,0,", true},     // a free play without one due
             {"1,0,0,0,0,0,0,", false},      // seven items
             {"1,0,0,0,0,0,0,100,", false},  // above a bar's 99
             {"a,0,0,0,0,0,0,0,", false}}) {
        // A refused play must leave the game as it was; the paid play below still finds its 10
        // chips.
        EXPECT_TRUE(play(uid, elems, free).IsNull()) << elems;
    }
    queueBox(17);  // a lucky box
    // Two chips on item 2 win three free plays, which must be played on this same stake before any
    // other.
    ASSERT_EQ(play(uid, "0,2,0,0,0,0,0,0,", false)["free"].GetInt(), 3);
    EXPECT_TRUE(play(uid, "0,3,0,0,0,0,0,0,", false).IsNull());  // a paid play with free ones due
    EXPECT_TRUE(play(uid, "0,3,0,0,0,0,0,0,", true).IsNull());   // a free play on another stake
    const auto features = pending(uid);
    // 10 chips less the 2 staked. The two refused plays above changed neither chips, stake nor
    // free plays.
    EXPECT_EQ(features["bcapital"].GetInt(), 8);
    EXPECT_STREQ(features["belems"].GetString(), "0,2,0,0,0,0,0,0,");
    EXPECT_EQ(features["bfreenum"].GetInt(), 3);
    // Only the bet of 50 * 0.1 = 5 coins is gone, as an unfinished game has paid nothing yet.
    EXPECT_EQ(coins(uid), kStartingCoins - Coins::fromWhole(5));
}

TEST_F(GameEndpointsTest, AGameLeftWithEveryChipStakedIsPlayedOutAndPaid) {
    const std::string uid = server_.guestLogin("device-1");
    queueSpin(50, [](const SpinOutcome& outcome) {
        return outcome.bonusSymbols == 3 && outcome.scatters < 3 && outcome.linePay == 0;
    });
    ASSERT_STREQ(spin(uid, 50, 0.1)["capital"].GetString(), "10");
    queueBox(5);
    // All 10 chips are staked at once and the lucky box gives three free plays, so the game is
    // open with no chips held.
    ASSERT_EQ(play(uid, "10,0,0,0,0,0,0,0,", false)["free"].GetInt(), 3);
    // No play is sent for these boxes. They must be queued before the pending features are
    // requested, because that request makes the server draw them itself.
    for (int freePlay = 0; freePlay < 3; ++freePlay) {
        queueBox(12);  // item 1's large box: 5 per chip, 50 chips per play
    }
    // The client opens a game only while chips are held: this one is finished on the server.
    const auto features = pending(uid);
    ASSERT_TRUE(features.IsObject());
    EXPECT_FALSE(features.HasMember("bcapital"));
    // The finished game is removed, while its plays stay on record.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM bonus_games"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM bonus_plays WHERE is_free = 1"), 3);
    // 150 chips of 5 coins (the total bet of the spin that won the game).
    EXPECT_EQ(coins(uid), kStartingCoins - Coins::fromWhole(5) + Coins::fromWhole(750));
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(GameEndpointsTest, ABonusGameWonDuringAnUnfinishedOneAddsItsChips) {
    const std::string uid = server_.guestLogin("device-1");
    // Line wins are allowed here, since this test checks chips and not coins.
    const auto bonusOnly = [](const SpinOutcome& outcome) {
        return outcome.bonusSymbols == 3 && outcome.scatters < 3;
    };
    queueSpin(50, bonusOnly);
    ASSERT_TRUE(spin(uid, 50, 0.2).IsObject());  // 10 chips of 10 coins
    queueSpin(50, bonusOnly);
    ASSERT_TRUE(spin(uid, 50, 0.1).IsObject());  // 10 chips of 5 coins: 5 chips of 10
    const auto features = pending(uid);
    // The new chips are worth 10 * 5 = 50 coins, which is 5 chips at the first game's value of 10.
    // The value of a chip stays and the count grows from 10 to 15.
    EXPECT_EQ(features["bcapital"].GetInt(), 15);
    EXPECT_EQ(features["bbet"].GetDouble(), 10.0);
}

TEST_F(GameEndpointsTest, PendingFeaturesNeedAKnownPlayerAndTheme) {
    const std::string uid = server_.guestLogin("device-1");
    EXPECT_TRUE(pending("NOBODY00").IsNull());
    EXPECT_TRUE(pending(uid, 7).IsNull());
    EXPECT_TRUE(send("loadscatterandbonus", {{"me", uid}}).IsNull());
}

// 64 spins of one player at once with coins for some 20 of them: none overdraws, exactly the
// affordable ones are accepted, and the balance is the start less their bets plus their prizes,
// as the ledger says. Every spin has the same outcome, so the count does not depend on the order.
TEST_F(GameEndpointsTest, ParallelSpinsOfOnePlayerNeverOverdraw) {
    const std::string uid = server_.guestLogin("device-1");
    setLevel(uid, 50);  // no level-up rewards in between
    const std::int64_t start = Coins::fromWhole(1000);
    const std::int64_t bet = Coins::fromWhole(50);
    leaveCoins(uid, start);
    // A line pay of 1 to 49 at one coin per line stays below the bet of 50, so each accepted spin
    // books a prize and still lowers the balance.
    const std::uint64_t seed =
        ScriptedRandomSource::seedForSpin(theme1_, 50, [](const SpinOutcome& outcome) {
            return ScriptedRandomSource::isPlainSpin(outcome) && outcome.linePay > 0 &&
                   outcome.linePay < 50;
        });
    Random replay(seed);
    const std::int64_t prize = theme1_.spin(50, replay).prizeMicros(Coins::fromWhole(1));
    constexpr int kSpins = 64;
    // A backend may run a spin's transaction again after a conflict (PostgreSQL does), and each
    // run draws again: leave a seed for every run.
    constexpr int kDrawsPerSpin = 50;
    // Queues 64 * 50 = 3200 copies of one seed. If the queue ran dry, draws would fall back to the
    // counter and the outcomes would differ.
    for (int index = 0; index < kSpins * kDrawsPerSpin; ++index) {
        random_.queue(seed);
    }
    // Spin n is affordable while start - (n - 1) * (bet - prize) is at least the bet. With a prize
    // of 5 coins, for example, that gives 1 + 950 / 45 = 22 in whole numbers: after 21 spins 55
    // coins are left, after 22 only 10.
    const std::int64_t affordable = 1 + (start - bet) / (bet - prize);
    // Sized before the threads start. Each thread writes its own slot, so the vector needs no
    // lock.
    std::vector<std::optional<std::string>> answers(kSpins);
    std::vector<std::thread> threads;
    threads.reserve(kSpins);
    for (int index = 0; index < kSpins; ++index) {
        // The index is copied because the loop changes it; everything else is shared by reference
        // and outlives the threads, which are joined below.
        threads.emplace_back([&, index] {
            // A client per thread gives each request its own connection, so the spins can reach
            // the server at the same time.
            httplib::Client client("127.0.0.1", server_.port());
            client.set_keep_alive(false);
            // Each spin is its own request: its "lt" differs from the others'.
            const protocol::ParameterMap parameters{
                {"uid", uid},   {"game", "1"},
                {"line", "50"}, {"bet", betText(1.0)},
                {"fs", "0"},    {"lt", std::to_string(server_.clock().now() - 32 + index)}};
            // The "lt" values run from 32 seconds before the clock to 31 after it. The body is
            // built once, so a resend carries the same "lt" and counts as a repeat, not as another
            // bet.
            const std::string body = protocol::MessageCodec::requestBody(
                server_.codec().sealParameters(parameters), server_.clock().now());
            // A burst of connections can overflow the listener's backlog and lose one; the
            // client sends the same request again, which is answered once.
            for (int attempt = 0; attempt < 3 && !answers[static_cast<std::size_t>(index)];
                 ++attempt) {
                auto result = client.Post("/slots/spin.do", body, "text/plain");
                if (result && result->status == 200) {
                    answers[static_cast<std::size_t>(index)] = server_.codec().open(result->body);
                }
            }
        });
    }
    // The answers may be read only after every thread has finished writing.
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::int64_t accepted = 0;
    for (const auto& text : answers) {
        // Each spin needs an answer, even a refused one; a lost request would make the count below
        // meaningless.
        ASSERT_TRUE(text.has_value());
        rapidjson::Document answer;
        answer.Parse(text->c_str());
        ASSERT_STREQ(answer["status"].GetString(), "ok");
        const std::string code = answer["code"].GetString();
        // Too few coins is a regular answer with status "ok" and its own code, so the code decides
        // what counts as accepted.
        EXPECT_TRUE(code == "ok" || code == "lesscoin") << code;
        accepted += code == "ok" ? 1 : 0;
    }
    // With a prize close to the bet, more spins could be affordable than were sent, hence the
    // limit of 64.
    EXPECT_EQ(accepted, std::min<std::int64_t>(affordable, kSpins));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM spins"), accepted);
    // Compares the stored balance with the accepted answers, so a bet taken twice or a prize lost
    // would show.
    EXPECT_EQ(coins(uid), start - accepted * bet + accepted * prize);
    EXPECT_EQ(scalar("SELECT COALESCE(SUM(delta), 0) FROM ledger WHERE reason = 'spin_prize'"),
              accepted * prize);
    EXPECT_TRUE(ledgerAgrees());
}

}  // namespace
}  // namespace server::testing

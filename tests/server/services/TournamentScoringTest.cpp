/*
 * Plays tournament rounds against a real store and compares ranks, pool and prizes with the rows
 * behind them. One test goes through sign-in, spins, board and settlement in that order and checks
 * the results against sums over the spins and ledger tables. The other feeds plays straight into
 * the scoring to pin down how ties are broken. The fixture holds the store, the random source and
 * the signed-in players, whose ids and codes share one index. Amounts are in millionths of a coin.
 */
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../TestDatabase.h"
#include "server/base/Logger.h"
#include "server/math/GameMath.h"
#include "server/math/ThemeCatalog.h"
#include "server/services/RandomSource.h"
#include "server/services/play/SpinService.h"
#include "server/services/session/SessionService.h"
#include "server/services/social/TournamentPrizes.h"
#include "server/services/social/TournamentRounds.h"
#include "server/services/social/TournamentSchedule.h"
#include "server/services/social/TournamentScoring.h"
#include "server/services/social/TournamentService.h"
#include "server/services/social/TournamentSettlement.h"
#include "server/store/StoreFactory.h"
#include "server/store/economy/Ledger.h"

namespace server::testing {
namespace {

// Theme 1's scheduled round runs from the hour to 50 minutes past it.
constexpr std::int64_t kRoundStart = 1'800'000'000;
constexpr int kTheme = 1;
constexpr int kPlayers = 6;
// Six players with 40 turns each, one a second, take 240 seconds and so end well inside the round.
constexpr int kSpinsPerPlayer = 40;
constexpr std::int64_t kBetPerLine = 100'000;

// Hands out the same generator on every call, so a spin's result depends on the seed and on the
// draws made before it. Changing the number or order of spins changes the totals expected below.
class FixedSeedSource final : public RandomSource {
public:
    Random& next() override { return random_; }

private:
    Random random_{20'260'101};
};

// A round's ranks, pool and prizes come from the players' own entries, summed and sorted when
// the round is read or settled; the spins table says what they must come to.
class TournamentScoringTest : public ::testing::Test {
protected:
    TournamentScoringTest() {
        std::string error;
        store_ = StoreFactory::open(database_.location(), 2, Logger::silent(), error);
        EXPECT_TRUE(store_) << error;
    }

    // Signs in a guest with a device name of its own and returns the row id, looked up by the code
    // the login gave. The code is kept too, because spin requests name a player by code while
    // boards and ledger rows use the id.
    std::int64_t signIn(int index) {
        std::int64_t id = 0;
        store_->write([&](Transaction& transaction) {
            const auto login = SessionService::login(
                transaction,
                Passport{Passport::kGuest, "device-" + std::to_string(index), "", "", 0},
                kRoundStart);
            id = transaction.queryOne("SELECT id FROM players WHERE id_code = ?", {login->idCode})
                     ->integer(0);
            idCodes_.push_back(login->idCode);
            return true;
        });
        return id;
    }
    // Every player spins in turn, one spin a second, each on lines of their own.
    void playSeededRound() {
        const SpinService service(GameMath::builtIn(), random_);
        for (int index = 0; index < kPlayers; ++index) {
            playerIds_.push_back(signIn(index));
        }
        std::int64_t now = kRoundStart;
        for (int turn = 0; turn < kSpinsPerPlayer; ++turn) {
            for (int index = 0; index < kPlayers; ++index) {
                // Lines run from 10 to 15, which is 75 for one turn of all players; 75 x 40 turns
                // x 100'000 gives the 300'000'000 of bets expected below.
                const SpinRequest request{idCodes_[static_cast<std::size_t>(index)], kTheme,
                                          10 + index, kBetPerLine, false};
                const bool played = store_->write([&](Transaction& transaction) {
                    // Free spins won are played at once, so that the next paid spin is accepted.
                    auto result = service.spin(transaction, request, now);
                    while (!result && result.reason() == std::string_view("free_spins_pending")) {
                        // The free spin repeats the request at the same second with only its flag
                        // changed. Its result replaces the refused one, so a free spin that
                        // succeeds ends the loop and counts as the turn.
                        SpinRequest free = request;
                        free.freeSpin = true;
                        result = service.spin(transaction, free, now);
                    }
                    return static_cast<bool>(result);
                });
                ASSERT_TRUE(played);
                ++now;
            }
        }
    }
    // Reads the first column of the first row, so the query must yield a row; an aggregate does so
    // even when nothing matches.
    std::int64_t scalar(const std::string& sql, std::vector<SqlValue> values = {}) {
        std::int64_t value = -1;
        store_->read([&](Transaction& transaction) {
            value = transaction.query(sql, std::span<const SqlValue>(values))[0].integer(0);
            return true;
        });
        return value;
    }
    // Reads 240 seconds after the start, past the last turn but before the round ends, so the
    // board shows a round that is still open.
    TournamentBoard board(std::int64_t playerId) {
        TournamentBoard read;
        store_->read([&](Transaction& transaction) {
            read = *TournamentService::board(transaction, kTheme, playerId,
                                             kRoundStart + kPlayers * kSpinsPerPlayer);
            return true;
        });
        return read;
    }

    // Members are destroyed in reverse order, so the store closes before its database goes away.
    TestDatabase database_;
    std::unique_ptr<Store> store_;
    FixedSeedSource random_;
    std::vector<std::string> idCodes_;
    std::vector<std::int64_t> playerIds_;
};

TEST_F(TournamentScoringTest, ASeededRoundReadsAndSettlesToTheSumsOfItsSpins) {
    playSeededRound();
    // The totals and ranks this seed gave when every spin also rewrote a shared score index.
    const std::int64_t prizes = scalar("SELECT SUM(prize) FROM spins");
    const std::int64_t bets = scalar("SELECT SUM(total_bet) FROM spins");
    EXPECT_EQ(prizes, 252'000'000);
    EXPECT_EQ(bets, 300'000'000);
    // The entries are added up separately from the spins, so a spin missed or counted twice would
    // part the two sums.
    EXPECT_EQ(scalar("SELECT SUM(score) FROM tournament_entries"), prizes);
    EXPECT_EQ(scalar("SELECT SUM(bets) FROM tournament_entries"), bets);

    const TournamentBoard read = board(playerIds_.front());
    ASSERT_TRUE(read.tournament);
    EXPECT_EQ(read.tournament->players, kPlayers);
    // The seed of 5'000 coins and two percent of the 300 coins bet make 5'006 coins.
    const std::int64_t pool = TournamentSchedule::pool(read.tournament->round.seedPool, bets);
    EXPECT_EQ(read.tournament->pool, pool);
    EXPECT_EQ(pool, 5'006'000'000);
    ASSERT_EQ(read.leaders.size(), std::size_t{kPlayers});
    // Players in the order they signed in, by place.
    const int order[kPlayers] = {2, 3, 5, 4, 1, 0};
    // These add up to the 252'000'000 of all prizes.
    const std::int64_t scores[kPlayers] = {49'400'000, 47'100'000, 46'500'000,
                                           43'900'000, 34'600'000, 30'500'000};
    for (std::size_t place = 0; place < read.leaders.size(); ++place) {
        const TournamentStanding& standing = read.leaders[place];
        EXPECT_EQ(standing.place, static_cast<int>(place) + 1);
        EXPECT_EQ(standing.playerId, playerIds_[static_cast<std::size_t>(order[place])]);
        EXPECT_EQ(standing.score, scores[place]);
        // The player's own spins are summed as well, since scores swapped between two players
        // would leave the totals unchanged.
        EXPECT_EQ(standing.score, scalar("SELECT COALESCE(SUM(prize), 0) FROM spins WHERE "
                                         "player_id = ?",
                                         {standing.playerId}));
        EXPECT_EQ(board(standing.playerId).own->place, standing.place);
    }

    const std::int64_t ends = read.tournament->round.endsAt;
    // A round is already due at the very second it ends.
    ASSERT_TRUE(TournamentSettlement::settleDue(*store_, ends));
    EXPECT_EQ(scalar("SELECT prize_pool FROM tournament_rounds"), pool);
    for (const TournamentStanding& standing : read.leaders) {
        // A place earns a prize only with a score above zero. For a player without a prize row,
        // COALESCE turns the missing sum into the 0 expected here.
        const std::int64_t expected =
            standing.score > 0 ? TournamentPrizes::prizeOf(standing.place, pool) : 0;
        EXPECT_EQ(scalar("SELECT COALESCE(SUM(delta), 0) FROM ledger WHERE player_id = ? AND "
                         "reason = 'tournament_prize'",
                         {standing.playerId}),
                  expected)
            << "place " << standing.place;
    }
    const std::int64_t paid =
        scalar("SELECT COUNT(*) FROM ledger WHERE reason = 'tournament_prize'");
    // Settling again a minute later must pay nobody twice, so the number of prize rows stays the
    // same.
    ASSERT_TRUE(TournamentSettlement::settleDue(*store_, ends + 60));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE reason = 'tournament_prize'"), paid);
    store_->read([](Transaction& transaction) {
        EXPECT_TRUE(Ledger::audit(transaction).empty());
        return true;
    });
}

// Equal scores go to whoever reached the score first, then to the older account; plays that
// win nothing never move a player's time.
TEST_F(TournamentScoringTest, EqualScoresRankByWhoReachedThemFirst) {
    // Accounts are created in index order, so the lower index is the older account.
    for (int index = 0; index < 4; ++index) {
        playerIds_.push_back(signIn(index));
    }
    const struct {
        int player;
        std::int64_t prize;
        std::int64_t at;
    } plays[] = {
        {3, 500, kRoundStart + 1}, {2, 500, kRoundStart + 1}, {1, 500, kRoundStart + 5},
        {0, 200, kRoundStart + 2}, {0, 300, kRoundStart + 9}, {3, 0, kRoundStart + 20},
    };
    // Players 2 and 3 both reach 500 at +1, and 2 ranks first as the older account although 3's
    // play is entered earlier. Player 1 gets there at +5 and player 0 at +9, when 200 and 300 add
    // up. Player 3's play at +20 wins nothing, so its time stays at +1 and it keeps second place.
    for (const auto& play : plays) {
        store_->write([&](Transaction& transaction) {
            TournamentScoring::addPlay(
                transaction, {playerIds_[static_cast<std::size_t>(play.player)], kTheme, 1'000,
                              play.prize, play.at});
            return true;
        });
    }
    const TournamentBoard read = board(playerIds_[0]);
    const std::vector<std::int64_t> expected = {playerIds_[2], playerIds_[3], playerIds_[1],
                                                playerIds_[0]};
    ASSERT_EQ(read.leaders.size(), expected.size());
    for (std::size_t place = 0; place < expected.size(); ++place) {
        EXPECT_EQ(read.leaders[place].playerId, expected[place]) << "place " << place + 1;
        EXPECT_EQ(read.leaders[place].score, 500);
    }
    EXPECT_EQ(read.own->place, 4);
    EXPECT_EQ(read.tournament->players, 4);
}

}  // namespace
}  // namespace server::testing

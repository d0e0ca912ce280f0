/*
 * Plays a tournament round from start to payout through the admin commands, and checks the
 * refusals around it. The fixture signs in one player and keeps a store open beside the commands,
 * to add a play and to read the prize and the coins. Commands and expectations share one manual
 * clock, so the times of a round change only when a test advances it.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../StoreQueries.h"
#include "../TestDatabase.h"
#include "AdminRun.h"
#include "server/admin/AdminCommandLine.h"
#include "server/base/Logger.h"
#include "server/base/ManualClock.h"
#include "server/services/session/SessionService.h"
#include "server/services/social/TournamentScoring.h"
#include "server/store/Store.h"
#include "server/store/StoreFactory.h"

namespace server::testing {
namespace {

// Theme 2 pauses for ten minutes from this hour boundary.
constexpr std::int64_t kNow = 1'800'000'000;

class TournamentCommandTest : public ::testing::Test {
protected:
    using Run = AdminRun;

    void SetUp() override {
        std::string error;
        store_ = StoreFactory::open(database_.location(), 1, Logger::silent(), error);
        ASSERT_TRUE(store_) << error;
        ASSERT_TRUE(store_->write([&](Transaction& transaction) {
            const auto result =
                SessionService::login(transaction, Passport{0, "device-1", "Ann", "", 2}, kNow);
            // The id is looked up inside the same transaction as the login, where the new player's
            // row is already visible. A failed login leaves 0 and makes SetUp fail.
            playerId_ =
                result ? transaction
                             .queryOne("SELECT id FROM players WHERE id_code = ?", {result->idCode})
                             ->integer(0)
                       : 0;
            return static_cast<bool>(result);
        }));
    }
    // Puts "tournament" in front, so tests pass only the subcommand; an empty list runs
    // "tournament" alone.
    Run admin(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "tournament");
        return runAdmin(database_.location(), std::move(arguments), clock_);
    }
    // The player's number is bound on each call, so the SQL needs exactly one "?".
    std::int64_t scalar(const std::string& sql) {
        return StoreQueries::integer(*store_, sql, {playerId_});
    }

    TestDatabase database_;
    ManualClock clock_{kNow};
    std::unique_ptr<Store> store_;
    std::int64_t playerId_ = 0;
};

TEST_F(TournamentCommandTest, ARoundStartedInABreakIsPlayedThenEndedAndPaid) {
    const Run started = admin({"start", "--theme", "2", "--minutes", "5", "--seed", "1000"});
    EXPECT_EQ(started.status, 0) << started.err;
    EXPECT_NE(started.out.find("of theme 2 started: 2027-01-15T08:00:00Z to "
                               "2027-01-15T08:05:00Z"),
              std::string::npos)
        << started.out;
    // A theme has at most one running round: a second start is refused with status 1 and its
    // reason on the error stream.
    const Run twice = admin({"start", "--theme", "2"});
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.err, "refused: round_running\n");

    // The play carries the time of the round's start, so it counts for this round and makes the
    // player its only scorer.
    ASSERT_TRUE(store_->write([&](Transaction& transaction) {
        TournamentScoring::addPlay(transaction, {playerId_, 2, 0, 5'000'000, kNow});
        return true;
    }));
    // One minute into a round of five. Ending it now moves its end from 08:05 to 08:01.
    clock_.advance(60);
    const Run ended = admin({"end", "--theme", "2"});
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_NE(ended.out.find("ended: 2027-01-15T08:00:00Z to 2027-01-15T08:01:00Z"),
              std::string::npos)
        << ended.out;
    // The only scorer takes 30 % of the 1000-coin seed at once.
    EXPECT_EQ(scalar("SELECT prize FROM tournament_results WHERE player_id = ?"), 300'000'000);
    // Starting coins plus prize, in millionths: 100,000 + 300 coins = 100,300,000,000.
    EXPECT_EQ(scalar("SELECT coins FROM players WHERE id = ?"), 100'300'000'000);
    // The round is over once ended, so a second end finds nothing to pay.
    EXPECT_EQ(admin({"end", "--theme", "2"}).err, "refused: no_round_running\n");
}

TEST_F(TournamentCommandTest, UnknownThemesAndBadOptionsAreRefused) {
    EXPECT_EQ(admin({"start", "--theme", "9"}).err, "there is no theme 9\n");
    // A negative seed is refused as an amount, with 1; zero minutes, a missing theme or a missing
    // subcommand are usage errors, with 2.
    EXPECT_EQ(admin({"start", "--theme", "2", "--seed", "-5"}).status, 1);
    EXPECT_EQ(admin({"start", "--theme", "2", "--minutes", "0"}).status, 2);
    EXPECT_EQ(admin({"start"}).status, 2);
    EXPECT_EQ(admin({}).status, 2);
}

}  // namespace
}  // namespace server::testing

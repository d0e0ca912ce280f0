/*
 * Runs SpinService against a store on a test database and checks the coins, rows and ledger it
 * leaves behind. The fixture logs in one guest, whose code the spins use by default. Where the
 * result matters, a test first calls queueSpin() to seed the generator that the service draws
 * from, then spin(), which runs the service inside a store write, and then reads the tables back.
 * Each spin uses up values of that generator, so the seed has to be queued right before the spin
 * it is meant for.
 */
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../TestDatabase.h"
#include "server/base/Logger.h"
#include "server/math/GameMath.h"
#include "server/services/RandomSource.h"
#include "server/services/play/SpinService.h"
#include "server/services/session/SessionService.h"
#include "server/store/StoreFactory.h"
#include "server/store/economy/Ledger.h"
#include "server/store/players/PlayerRepository.h"

namespace server::testing {
namespace {

constexpr std::int64_t kNow = 1'800'000'000;
constexpr int kTheme = 1;
// Also the most lines theme 1 allows: one more is refused as an invalid parameter.
constexpr int kLines = 50;
// Bets per line of theme 1, in millionths of a coin.
constexpr std::int64_t kTenth = 100'000;
constexpr std::int64_t kFifth = 200'000;
constexpr std::int64_t kFive = 5'000'000;

// Draws every spin from a generator seeded as the test says.
class SeededRandomSource final : public RandomSource {
public:
    // Hands out the same generator each time, so spins continue one sequence until seed() replaces
    // it.
    Random& next() override { return random_; }
    void seed(std::uint64_t seed) { random_ = Random(seed); }

private:
    Random random_{1};
};

class SpinServiceTest : public ::testing::Test {
protected:
    SpinServiceTest() {
        std::string error;
        store_ = StoreFactory::open(database_.location(), 2, Logger::silent(), error);
        EXPECT_TRUE(store_) << error;
        store_->write([this](Transaction& transaction) {
            // This login gives the player the tests spin for; a missing result would be
            // dereferenced here.
            idCode_ = SessionService::login(transaction,
                                            Passport{Passport::kGuest, "device-1", "", "", 0}, kNow)
                          ->idCode;
            return true;
        });
    }

    // The first seed whose spin on the theme satisfies `wanted`, queued for the next spin.
    template <typename Wanted>
    void queueSpin(Wanted wanted) {
        // The search plays the same machine with the same line count as the service will. A spin
        // at another line count could give other wins from the same seed, so the wanted result
        // would no longer be certain.
        const SlotMachine& machine = *GameMath::builtIn().machine(kTheme);
        for (std::uint64_t seed = 1; seed < 1'000'000; ++seed) {
            Random random(seed);
            if (wanted(machine.spin(kLines, random))) {
                random_.seed(seed);
                return;
            }
        }
        // FAIL() returns from the function without a value, so it needs one that returns void.
        FAIL() << "no seed gives the wanted spin";
    }
    Outcome<SpinResult> spin(std::int64_t betPerLine, bool freeSpin = false, int gid = kTheme,
                             int lines = kLines, std::string idCode = {}) {
        const std::string player = idCode.empty() ? idCode_ : idCode;
        const SpinRequest request{player, gid, lines, betPerLine, freeSpin};
        // Stands as the reason if the callback below does not run.
        auto outcome = Outcome<SpinResult>::failure("not_run");
        store_->write([&](Transaction& transaction) {
            outcome = service_.spin(transaction, request, kNow);
            // A refusal for level or coins counts as true here, since it is a success that carries
            // a code; only a failure gives false.
            return static_cast<bool>(outcome);
        });
        return outcome;
    }
    // The query has to give a row, as COUNT does even on an empty table.
    std::int64_t scalar(const std::string& sql) {
        std::int64_t value = -1;
        store_->read([&](Transaction& transaction) {
            value = transaction.queryOne(sql)->integer(0);
            return true;
        });
        return value;
    }
    // Names no player, which is enough only while the fixture's guest is the single row in the
    // table.
    std::int64_t coins() { return scalar("SELECT coins FROM players"); }
    bool ledgerAgrees() {
        // Starts as false, so a read that does not run counts as a disagreement.
        bool clean = false;
        store_->read([&](Transaction& transaction) {
            clean = Ledger::audit(transaction).empty();
            return true;
        });
        return clean;
    }

    // The order matters: store_ opens the location of database_, and service_ is built with
    // random_. Destruction runs in reverse, so the store is gone before its database.
    TestDatabase database_;
    std::unique_ptr<Store> store_;
    SeededRandomSource random_;
    SpinService service_{GameMath::builtIn(), random_};
    std::string idCode_;
};

TEST_F(SpinServiceTest, APaidSpinTakesTheBetPaysTheLinesAndRecordsItself) {
    // Leaves out free spins, bonus chips and big wins, so the prize comes from the lines alone.
    queueSpin([](const SpinOutcome& outcome) {
        return outcome.freeSpins == 0 && outcome.bonusChips == 0 && !outcome.bigWin &&
               outcome.prizeMicros(kTenth) > 0;
    });
    const std::int64_t before = coins();
    const auto result = spin(kTenth);
    ASSERT_TRUE(result) << result.reason();
    EXPECT_EQ(result->refusal, SpinResult::Refusal::None);
    EXPECT_GT(result->prize, 0);
    EXPECT_EQ(result->prize, result->outcome.prizeMicros(kTenth));
    // 50 lines at 100,000 make 5,000,000, or 5 coins.
    const std::int64_t bet = kLines * kTenth;
    EXPECT_GE(coins(), before - bet + result->prize) << "plus any level-up reward";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM spins"), 1);
    EXPECT_EQ(scalar("SELECT total_bet FROM spins"), bet);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE reason = 'spin_bet'"), 1);
    EXPECT_TRUE(ledgerAgrees());
}

// The client shows these two, so they are answers, not failures; they change nothing.
TEST_F(SpinServiceTest, ABetAboveTheLevelOrTheCoinsIsRefusedWithItsCode) {
    const std::int64_t before = coins();
    const auto lessLevel = spin(kFive);  // theme 1 opens its bet of 5 at level 4
    ASSERT_TRUE(lessLevel);
    EXPECT_EQ(lessLevel->refusal, SpinResult::Refusal::LessLevel);
    // Takes away all but 1 coin. The refused spin cost nothing, so the balance is still the one
    // read at the start.
    store_->write([&](Transaction& transaction) {
        const auto player = PlayerRepository::findByIdCode(transaction, idCode_);
        return Ledger::changeCoins(transaction, *player, -(before - 1'000'000), "test", "", kNow)
            .has_value();
    });
    const auto lessCoin = spin(kTenth);  // 5 coins for 50 lines, with 1 coin left
    ASSERT_TRUE(lessCoin);
    EXPECT_EQ(lessCoin->refusal, SpinResult::Refusal::LessCoin);
    EXPECT_EQ(coins(), 1'000'000);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM spins"), 0);
}

TEST_F(SpinServiceTest, MalformedOrForbiddenSpinsFailWithTheirReason) {
    // The spins run while this array is being filled, in the order listed and on one store, so all
    // are over before the loop checks the first.
    const struct {
        const char* name;
        Outcome<SpinResult> outcome;
        const char* reason;
    } cases[] = {
        {"unknown theme", spin(kTenth, false, 99), "unknown_theme"},
        {"unknown player", spin(kTenth, false, kTheme, kLines, "ZZZZZZZZZZZZZ"), "unknown_player"},
        {"no lines", spin(kTenth, false, kTheme, 0), "invalid_parameter:line"},
        {"more lines than the theme", spin(kTenth, false, kTheme, kLines + 1),
         "invalid_parameter:line"},
        {"a bet the theme does not have", spin(300'000), "invalid_parameter:bet"},
        {"a free spin without any pending", spin(kTenth, true), "no_free_spins"},
    };
    for (const auto& refusal : cases) {
        EXPECT_FALSE(refusal.outcome) << refusal.name;
        EXPECT_EQ(refusal.outcome.reason(), refusal.reason) << refusal.name;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM spins"), 0);
}

// Won free spins come first: a paid spin waits, and each free one is played at the stake they
// were won with, whatever the request says, without a bet.
TEST_F(SpinServiceTest, WonFreeSpinsArePlayedAtTheirStakeBeforeAnyPaidSpin) {
    // The stake to remember is 50 lines at 200,000, the values the later checks look for.
    queueSpin([](const SpinOutcome& outcome) { return outcome.freeSpins > 0; });
    const auto winning = spin(kFifth);
    ASSERT_TRUE(winning) << winning.reason();
    EXPECT_EQ(spin(kFifth).reason(), "free_spins_pending");
    // Queued anew because the winning spin has used up its seed; this one wins no further free
    // spins.
    queueSpin([](const SpinOutcome& outcome) { return outcome.freeSpins == 0; });
    const std::int64_t before = coins();
    // Asks for 1 line at 100,000 on purpose, so that the recorded row shows whether the request or
    // the stake was used.
    const auto free = spin(kTenth, true, kTheme, 1);
    ASSERT_TRUE(free) << free.reason();
    EXPECT_EQ(scalar("SELECT line_count FROM spins ORDER BY id DESC LIMIT 1"), kLines);
    EXPECT_EQ(scalar("SELECT bet_per_line FROM spins ORDER BY id DESC LIMIT 1"), kFifth);
    EXPECT_EQ(scalar("SELECT total_bet FROM spins ORDER BY id DESC LIMIT 1"), 0);
    EXPECT_GE(coins(), before + free->prize);
    EXPECT_TRUE(ledgerAgrees());
}

}  // namespace
}  // namespace server::testing

/*
 * Runs admin commands in-process against a test database and checks their exit status, their
 * printed text and the rows they leave behind. The fixture keeps its own store open on the same
 * database: it signs in one player before each test, and afterwards reads back what a command
 * wrote. Across these tests, status 0 means done, 1 a request that was refused or an audit that
 * found mismatches, and 2 a command line that is malformed or has an option out of range. A fixed
 * clock makes the expiry times exact.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../StoreQueries.h"
#include "../TestDatabase.h"
#include "AdminRun.h"
#include "server/admin/AdminCommandLine.h"
#include "server/base/Coins.h"
#include "server/base/Logger.h"
#include "server/base/ManualClock.h"
#include "server/services/session/SessionService.h"
#include "server/store/Store.h"
#include "server/store/StoreFactory.h"
#include "server/store/economy/Ledger.h"

namespace server::testing {
namespace {

// 2027-01-15T08:00:00Z, the moment from which the expected expiry times below are worked out.
constexpr std::int64_t kNow = 1'800'000'000;

class AdminCommandLineTest : public ::testing::Test {
protected:
    using Run = AdminRun;

    // The first login in an empty database, so this player also has the public number 1 that some
    // tests use as "#1".
    void SetUp() override {
        std::string error;
        store_ = StoreFactory::open(database_.location(), 1, Logger::silent(), error);
        ASSERT_TRUE(store_) << error;
        uid_ = login("device-1");
    }

    // Signs a device in through the service, not through a command, and gives the player's ID
    // code, or "" when the login fails. Another device makes another player.
    std::string login(const std::string& device) {
        std::string idCode;
        store_->write([&](Transaction& transaction) {
            auto result =
                SessionService::login(transaction, Passport{0, device, "Ann", "", 2}, kNow);
            idCode = result ? result->idCode : "";
            return static_cast<bool>(result);
        });
        return idCode;
    }
    // The command gets the database by its location, not through store_, so the tests see its work
    // only by reading the database again.
    Run admin(std::vector<std::string> arguments) {
        return runAdmin(database_.location(), std::move(arguments), clock_);
    }
    // The first column of the query's first row; "?" stands for the player's ID code.
    std::int64_t scalar(const std::string& sql) {
        // The ID code is bound only when the SQL has a place for it, so whole-table counts and
        // queries on one player share this helper. A result of -1 means that no row matched.
        return sql.find('?') == std::string::npos ? StoreQueries::integer(*store_, sql)
                                                  : StoreQueries::integer(*store_, sql, {uid_});
    }
    // Changes a balance behind the ledger's back, to give the audit something to find. The
    // statement must change exactly one row. A failed ASSERT leaves only this helper, not the test
    // that called it.
    void plant(const std::string& sql) {
        ASSERT_TRUE(store_->write(
            [&](Transaction& transaction) { return transaction.execute(sql, {uid_}) == 1; }));
    }

    // Declared before store_ and therefore destroyed after it: the store closes before the
    // database is dropped.
    TestDatabase database_;
    ManualClock clock_{kNow};
    std::unique_ptr<Store> store_;
    std::string uid_;
};

// Codes are stored in upper case without hyphens, and the length rule looks at that form:
// "xmas-2026" counts as the 8 characters of XMAS2026.
TEST_F(AdminCommandLineTest, CreatedCodesAreStoredAndPrinted) {
    const Run guessable = admin({"create-code", "--coins", "5", "--code", "xmas-2026"});
    EXPECT_EQ(guessable.status, 1) << "a chosen code of 8 characters needs --force";
    EXPECT_NE(guessable.err.find("refused: short_code"), std::string::npos) << guessable.err;
    // Seven days after the fixed clock is 2027-01-22T08:00:00Z.
    const Run fixed = admin({"create-code", "--coins", "2500.5", "--uses", "3", "--expires-in-days",
                             "7", "--code", "xmas-2026", "--force"});
    ASSERT_EQ(fixed.status, 0) << fixed.err;
    EXPECT_EQ(fixed.out, "XMAS2026 coins=2500.5 uses=3 expires=2027-01-22T08:00:00Z\n");
    EXPECT_EQ(scalar("SELECT coins FROM redeem_codes WHERE code = 'XMAS2026'"),
              Coins::parse("2500.5"));

    const Run random = admin({"create-code", "--coins", "100", "--count", "3"});
    ASSERT_EQ(random.status, 0) << random.err;
    std::istringstream lines(random.out);
    std::string line;
    int printed = 0;
    while (std::getline(lines, line)) {
        // The first space at index 16 shows that a generated code is 16 characters long. Without
        // further options it has one use and no expiry.
        EXPECT_EQ(line.find(' '), 16u) << line;
        EXPECT_NE(line.find("uses=1 expires=never"), std::string::npos) << line;
        ++printed;
    }
    EXPECT_EQ(printed, 3);
    // One chosen code and three random ones; the refused attempt at the top left no row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM redeem_codes"), 4);

    // Typed without the hyphen it is still the same stored code, and --force lifts the length rule
    // but not the uniqueness.
    EXPECT_EQ(admin({"create-code", "--coins", "5", "--code", "XMAS2026", "--force"}).status, 1)
        << "the code exists";
    EXPECT_EQ(admin({"create-code", "--coins", "5", "--code", "spring-2027-coins"}).status, 0)
        << "a code of 10 characters or more needs no --force";
    EXPECT_EQ(admin({"create-code", "--coins", "0"}).status, 1);
    // One chosen code cannot be created twice, so --code with --count 2 is a usage error, whereas
    // an amount of 0 is a refusal.
    EXPECT_EQ(admin({"create-code", "--coins", "5", "--code", "X", "--count", "2"}).status, 2);
}

TEST_F(AdminCommandLineTest, GrantsAndCreditsChangeThePlayerWithTheirLedgerRows) {
    const Run vip = admin({"grant-vip", "--player", uid_, "--type", "2", "--days", "30"});
    ASSERT_EQ(vip.status, 0) << vip.err;
    // The expiration is the last second of the thirtieth day: 1,800,000,000 + 2,592,000 - 1 =
    // 1,802,591,999.
    EXPECT_EQ(scalar("SELECT v.expiration FROM vip_cards v JOIN players p ON p.id = v.player_id "
                     "WHERE p.id_code = ? AND v.vip_type = 2"),
              kNow + 30 * 86'400 - 1);

    ASSERT_EQ(admin({"activate-bank", "--player", uid_, "--type", "1"}).status, 0);
    EXPECT_EQ(admin({"activate-bank", "--player", uid_, "--type", "1"}).status, 1)
        << "already active";
    EXPECT_EQ(scalar("SELECT b.balance FROM banks b JOIN players p ON p.id = b.player_id "
                     "WHERE p.id_code = ?"),
              Coins::fromWhole(5'000));

    ASSERT_EQ(admin({"grant-lottery", "--player", "#1"}).status, 0) << "by public number";
    EXPECT_EQ(scalar("SELECT lottery_entitled FROM players WHERE id_code = ?"), 1);
    EXPECT_EQ(admin({"grant-lottery", "--player", uid_}).status, 1) << "already entitled";

    // Read first, so that the check below measures the credit alone, whatever the earlier commands
    // did to the balance.
    const std::int64_t before = scalar("SELECT coins FROM players WHERE id_code = ?");
    const Run credit = admin({"credit", "--player", uid_, "--coins", "750", "--note", "refund"});
    ASSERT_EQ(credit.status, 0) << credit.err;
    EXPECT_EQ(scalar("SELECT coins FROM players WHERE id_code = ?"),
              before + Coins::fromWhole(750));
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM ledger l JOIN players p ON p.id = l.player_id "
               "WHERE p.id_code = ? AND l.reason = 'admin_credit' AND l.reference = 'refund'"),
        1);
    // Passes only if the bank's opening balance and the credit both came with ledger rows that add
    // up to the balances.
    EXPECT_EQ(admin({"audit"}).status, 0);

    // Without --exp the player stands at the start of the level, with 0 exp.
    ASSERT_EQ(admin({"set-level", "--player", uid_, "--level", "18"}).status, 0);
    EXPECT_EQ(scalar("SELECT level FROM players WHERE id_code = ?"), 18);
    EXPECT_EQ(scalar("SELECT exp FROM players WHERE id_code = ?"), 0);
    EXPECT_EQ(admin({"set-level", "--player", uid_, "--level", "0"}).status, 2);
    ASSERT_EQ(admin({"set-level", "--player", uid_, "--level", "3", "--exp", "70"}).status, 0);
    EXPECT_EQ(scalar("SELECT level FROM players WHERE id_code = ?"), 3);
    EXPECT_EQ(scalar("SELECT exp FROM players WHERE id_code = ?"), 70);
}

// Theme 1 takes this list of 15 symbols, and --times 3 queues it as three rows.
TEST_F(AdminCommandLineTest, QueuesForcedSpinsOfAThemesSymbolsOnly) {
    const std::string symbols = "10,10,10,1,2,8,8,8,8,8,3,4,5,6,7";
    const Run forced = admin(
        {"force-spin", "--player", uid_, "--theme", "1", "--symbols", symbols, "--times", "3"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM forced_spins f JOIN players p ON p.id = f.player_id "
                     "WHERE p.id_code = ? AND f.gid = 1"),
              3);
    // Each refusal changes one thing about the accepted command: too few symbols, another theme,
    // or an unknown player.
    EXPECT_EQ(admin({"force-spin", "--player", uid_, "--theme", "1", "--symbols", "1,2,3"}).status,
              1);
    EXPECT_EQ(admin({"force-spin", "--player", uid_, "--theme", "7", "--symbols", symbols}).status,
              1);
    EXPECT_EQ(
        admin({"force-spin", "--player", "NOSUCHID", "--theme", "1", "--symbols", symbols}).status,
        1);
}

TEST_F(AdminCommandLineTest, RefusesUnknownPlayersAndMalformedOptions) {
    // Unknown players and bad coin amounts end with 1, even when the amount is not a plain number,
    // as in "1e9". A missing option, an unknown command or a type or day count out of range ends
    // with 2.
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{"grant-vip", "--player", "NOSUCHID", "--type", "1"}, 1},
        {{"credit", "--player", "#999", "--coins", "5"}, 1},
        {{"credit", "--player", "#x", "--coins", "5"}, 1},
        {{"credit", "--player", uid_, "--coins=-5"}, 1},
        {{"credit", "--player", uid_, "--coins", "1e9"}, 1},
        {{"grant-vip", "--player", uid_, "--type", "3"}, 2},
        {{"grant-vip", "--player", uid_, "--type", "1", "--days", "0"}, 2},
        {{"activate-bank", "--player", uid_}, 2},
        {{"show-player", "--player", "NOSUCHID"}, 1},
        {{"no-such-command"}, 2},
        {{}, 2},
    };
    for (const auto& refusal : cases) {
        const Run run = admin(refusal.arguments);
        // The last case has no arguments, and front() on an empty vector is undefined, hence the
        // test before naming the command.
        EXPECT_EQ(run.status, refusal.status)
            << (refusal.arguments.empty() ? "" : refusal.arguments.front()) << run.err;
    }
    // None of the refused credits left a ledger row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE reason = 'admin_credit'"), 0);
}

TEST_F(AdminCommandLineTest, ListsAndShowsPlayers) {
    const std::string second = login("device-2");
    const Run list = admin({"list-players"});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("#1 " + uid_ + " 0 1 100000 "), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("#2 " + second), std::string::npos) << list.out;
    // --after excludes the number it names: after 1, the list starts behind player #1.
    EXPECT_EQ(admin({"list-players", "--after", "1"}).out.find(uid_), std::string::npos);

    const Run show = admin({"show-player", "--player", uid_});
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_NE(show.out.find("player #1 " + uid_), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("coins 100000"), std::string::npos) << show.out;
    // The starting coins have a ledger row of their own, marked signup, which is why a new player
    // already passes the audit.
    EXPECT_NE(show.out.find("coins 100000 -> 100000 signup"), std::string::npos) << show.out;
}

TEST_F(AdminCommandLineTest, TheAuditPrintsEachPlantedMismatchAndFails) {
    ASSERT_EQ(admin({"activate-bank", "--player", uid_, "--type", "2"}).status, 0);
    // A clean run first shows that the mismatches found later come from the planted changes and
    // not from the activation.
    const Run clean = admin({"audit"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "every balance agrees with the ledger\n");

    // Balances are stored in millionths of a coin: adding 1,000,000 makes 100000 coins 100001, and
    // a bank balance of 1 prints as 0.000001.
    plant("UPDATE players SET coins = coins + 1000000 WHERE id_code = ?");
    plant(
        "UPDATE banks SET balance = 1 WHERE player_id = (SELECT id FROM players WHERE id_code = "
        "?)");
    const Run audit = admin({"audit"});
    EXPECT_EQ(audit.status, 1);
    EXPECT_EQ(audit.out,
              "mismatch player #1 coins balance 100001 ledger sum 100000 newest row 100000\n"
              "mismatch player #1 bank2 balance 0.000001 ledger sum 15000 newest row 15000\n"
              "2 balance(s) disagree with the ledger\n");
}

}  // namespace
}  // namespace server::testing

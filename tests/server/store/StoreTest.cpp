/*
 * Holds each backend to one contract for opening, migrating, reading and writing. Work is passed
 * to read or write as a function; a write commits only if the function returns true and its
 * statements succeeded, and a read leaves no changes behind. The tests cover migration and
 * reopening, refused or throwing work, bound parameters, writers in parallel on one store and on
 * two, and the keys given to inserted rows. Resetting the fixture's store closes it, and the next
 * use opens the same database again.
 */
#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "server/base/Logger.h"
#include "server/store/Migration.h"
#include "server/store/StoreFactory.h"

namespace server::testing {
namespace {

// The contract of every backend, run once per backend by the test fixtures.
using StoreTest = StoreFixture;

TEST_F(StoreTest, AnEmptyDatabaseIsMigratedToTheNewestSchema) {
    // The last migration in the list is the newest one, and its version becomes that of the
    // schema.
    EXPECT_EQ(store().schemaVersion(), Migration::all().back().version);
    for (const char* table :
         {"players", "devices", "logins", "ledger", "vip_cards", "banks", "lottery_draws",
          "invitations", "redeem_codes", "redemptions", "tournament_rounds", "tournament_prizes",
          "tournament_entries", "tournament_results", "notices", "leaderboard_entries",
          "request_replies"}) {
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
    }
    // One row per migration, which is how a later open can tell what has been applied.
    EXPECT_EQ(count("SELECT COUNT(*) FROM schema_migrations"),
              static_cast<std::int64_t>(Migration::all().size()));
}

// Reads that throw as often as there are read connections must leave every connection in the
// pool and outside its snapshot: the next read runs at once and sees what was written since.
TEST_F(StoreTest, ReadsThatThrowGiveTheirConnectionsBackAndEndTheirSnapshots) {
    constexpr int kReaders = 2;
    std::string error;
    store_ = StoreFactory::open(database_.location(), kReaders, Logger::silent(), error);
    ASSERT_TRUE(store_) << error;
    // Twice as many attempts as connections, so a connection that is not returned is missed while
    // the loop still runs.
    for (int attempt = 0; attempt < 2 * kReaders; ++attempt) {
        EXPECT_THROW(store_->read([](Transaction& transaction) -> bool {
            // The query comes before the throw, so that a snapshot is really open when the work is
            // cut short.
            transaction.queryOne("SELECT COUNT(*) FROM devices");
            throw std::runtime_error("handler failed");
        }),
                     std::runtime_error);
    }
    ASSERT_TRUE(store_->write([](Transaction& transaction) {
        return transaction.execute(
                   "INSERT INTO devices (device_id, first_seen, last_seen) VALUES (?, 1, 1)",
                   {"d"}) == 1;
    }));
    // A connection that never came back would block this read for good.
    auto counted = std::async(std::launch::async, [this] {
        std::int64_t total = 0;
        // Each read must count the new row, which makes 2 in all. A connection still in its old
        // snapshot would count 0 and lower the total.
        for (int reader = 0; reader < kReaders; ++reader) {
            total += count("SELECT COUNT(*) FROM devices");
        }
        return total;
    });
    // The reads run on another thread so that the wait can have a limit and a blocked pool shows
    // as a failure.
    ASSERT_EQ(counted.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "a reader was never given back";
    EXPECT_EQ(counted.get(), kReaders);
}

TEST_F(StoreTest, ReopeningAppliesNothingTwiceAndKeepsTheData) {
    store().write([](Transaction& transaction) {
        transaction.execute(
            "INSERT INTO devices (device_id, first_seen, last_seen) VALUES (?, ?, ?)", {"d", 1, 1});
        return true;
    });
    // Closing the store makes the next count open the database a second time, which runs the
    // migration check again.
    store_.reset();
    EXPECT_EQ(count("SELECT COUNT(*) FROM schema_migrations"),
              static_cast<std::int64_t>(Migration::all().size()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM devices"), 1);
}

TEST_F(StoreTest, ADatabaseFromANewerServerIsRefused) {
    store().write([](Transaction& transaction) {
        // Poses as a later server by recording a version above the newest one known here.
        transaction.execute(
            "INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)",
            {9999, "future", 0});
        return true;
    });
    // The check happens on opening, so the store in use has to be closed first.
    store_.reset();
    std::string error;
    EXPECT_FALSE(StoreFactory::open(database_.location(), 1, Logger::silent(), error));
    // The message has to name the cause, not just report that opening failed.
    EXPECT_NE(error.find("newer"), std::string::npos);
}

TEST_F(StoreTest, AWriteCommitsNothingWhenItsWorkDeclinesOrAStatementFails) {
    const auto insert = [](Transaction& transaction, const char* device) {
        transaction.execute(
            "INSERT INTO devices (device_id, first_seen, last_seen) VALUES (?, ?, ?)",
            {device, 1, 1});
    };
    // The insert itself succeeds; returning false is enough to undo it.
    EXPECT_FALSE(store().write([&](Transaction& transaction) {
        insert(transaction, "declined");
        return false;
    }));
    // The second insert repeats the key, and from then on the transaction is lost: neither the
    // later insert nor the true returned at the end can save it, and the first row goes as well.
    EXPECT_FALSE(store().write([&](Transaction& transaction) {
        insert(transaction, "first");
        insert(transaction, "first");  // the primary key fails
        insert(transaction, "after the failure");
        return true;
    }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM devices"), 0);
    // The connection is usable afterwards.
    EXPECT_TRUE(store().write([&](Transaction& transaction) {
        insert(transaction, "kept");
        return true;
    }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM devices"), 1);
}

TEST_F(StoreTest, ReadsCannotWrite) {
    // The work returns true, so the false result comes from the refused statement alone.
    EXPECT_FALSE(store().read([](Transaction& transaction) {
        transaction.execute(
            "INSERT INTO devices (device_id, first_seen, last_seen) VALUES (?, ?, ?)", {"d", 1, 1});
        return true;
    }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM devices"), 0);
}

TEST_F(StoreTest, ParameterTextsNeverBecomeSql) {
    // Pasted into the statement, this text would close the literal and drop the table. Bound as a
    // parameter it must come back unchanged from a table that still exists.
    const std::string hostile = "x'); DROP TABLE devices; --";
    ASSERT_TRUE(store().write([&](Transaction& transaction) {
        transaction.execute(
            "INSERT INTO devices (device_id, first_seen, last_seen) VALUES (?, ?, ?)",
            {hostile, 1, 1});
        return true;
    }));
    std::string stored;
    store().read([&](Transaction& transaction) {
        stored = transaction.queryOne("SELECT device_id FROM devices")->text(0);
        return true;
    });
    EXPECT_EQ(stored, hostile);
}

TEST_F(StoreTest, ParallelWritersAndReadersLoseNoUpdate) {
    // This first write also opens the store before the threads share it, since the fixture opens
    // it on first use without a lock.
    store().write([](Transaction& transaction) {
        transaction.execute(
            "INSERT INTO devices (device_id, first_seen, last_seen) VALUES (?, ?, ?)",
            {"counter", 0, 0});
        return true;
    });
    constexpr int kThreads = 8;
    constexpr int kIncrements = 100;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([this] {
            for (int step = 0; step < kIncrements; ++step) {
                store().write([](Transaction& transaction) {
                    // The new value is worked out here and not in SQL. If two writers read the
                    // same number, both would write the same successor and one step would be lost.
                    const auto seen = transaction.queryOne(
                        "SELECT last_seen FROM devices WHERE device_id = 'counter'");
                    transaction.execute(
                        "UPDATE devices SET last_seen = ? WHERE device_id = 'counter'",
                        {seen->integer(0) + 1});
                    return true;
                });
                // Reads are mixed in so that the eight threads also compete for the four read
                // connections while others write.
                count("SELECT last_seen FROM devices");
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // 8 x 100 steps must leave exactly 800.
    EXPECT_EQ(count("SELECT last_seen FROM devices"), kThreads * kIncrements);
}

TEST_F(StoreTest, TwoStoresOnOneDatabaseSerializeTheirWrites) {
    ASSERT_TRUE(store().write([](Transaction& transaction) {
        transaction.execute(
            "INSERT INTO devices (device_id, first_seen, last_seen) VALUES (?, ?, ?)",
            {"counter", 0, 0});
        return true;
    }));
    // Two instances of the server: a read-modify-write without any lock must still lose nothing.
    std::unique_ptr<Store> other = open();
    ASSERT_TRUE(other);
    constexpr int kIncrements = 100;
    const auto increment = [](Store& target) {
        for (int step = 0; step < kIncrements; ++step) {
            // Each write has to report success, so a conflict with the other store must be settled
            // inside write and not passed on to the caller.
            EXPECT_TRUE(target.write([](Transaction& transaction) {
                const auto seen = transaction.queryOne(
                    "SELECT last_seen FROM devices WHERE device_id = ?", {"counter"});
                // A missing row would bind -1 and make the work return false, which fails the
                // expectation.
                transaction.execute("UPDATE devices SET last_seen = ? WHERE device_id = ?",
                                    {seen ? seen->integer(0) + 1 : -1, "counter"});
                return seen.has_value();
            }));
        }
    };
    std::vector<std::thread> threads;
    // Two threads on each store, so writers meet both within one store and across the two.
    for (Store* target : {&store(), other.get(), &store(), other.get()}) {
        threads.emplace_back([&increment, target] { increment(*target); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Four threads with 100 steps each must leave 400.
    EXPECT_EQ(count("SELECT last_seen FROM devices"), 4 * kIncrements);
}

TEST_F(StoreTest, AnInsertGivesTheKeyOfItsRowAndARefusedOneNone) {
    const std::string insert =
        "INSERT INTO players (id_code, passport_type, passport_account, join_time, "
        "last_login_time) VALUES (?, 0, ?, 1, 1)";
    std::vector<std::optional<std::int64_t>> ids;
    ASSERT_TRUE(store().write([&](Transaction& transaction) {
        ids = {transaction.insertWithId(insert, {"AAAA1111", "a"}),
               transaction.insertWithId(insert, {"BBBB2222", "b"})};
        return true;
    }));
    // Both keys must be there before they are read through below.
    ASSERT_TRUE(ids[0] && ids[1]);
    EXPECT_EQ(count("SELECT id FROM players WHERE id_code = 'AAAA1111'"), *ids[0]);
    EXPECT_EQ(count("SELECT id FROM players WHERE id_code = 'BBBB2222'"), *ids[1]);
    // Starts at 0, so that an empty value at the end can only come from the refused insert.
    std::optional<std::int64_t> duplicate = 0;
    EXPECT_FALSE(store().write([&](Transaction& transaction) {
        // The account is new and only the code repeats, so it is the code that must be unique. The
        // write fails as a whole even though its work returns true.
        duplicate = transaction.insertWithId(insert, {"AAAA1111", "c"});
        return true;
    }));
    EXPECT_EQ(duplicate, std::nullopt);
}

}  // namespace
}  // namespace server::testing

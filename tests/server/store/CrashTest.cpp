/*
 * Kills a writing process several times over and then checks what the database kept. The parent
 * creates the players, closes its store and forks one child per round; the child's threads commit
 * transactions and send each committed key through a pipe. After the kill the parent drains the
 * pipe into a set of keys. Once all rounds are over it reopens the store and compares that set
 * with the stored answers, the ledger rows and the indexes.
 */
#include <atomic>
#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "server/store/RequestReplyRepository.h"
#include "server/store/economy/Ledger.h"
#include "server/store/players/PlayerRepository.h"

namespace server::testing {
namespace {

constexpr int kPlayers = 8;
constexpr int kKills = 6;

// A writer process killed with SIGKILL at random moments, again and again: every transaction it
// saw committed must be there afterwards, whole (answer and both ledger rows), nothing else may
// be half there, and the database passes its integrity check.
class CrashTest : public StoreFixture {
protected:
    // Gives each player 1'000'000'000 units. A transaction costs 400 net, so it would take about
    // 2.5 million of them to run one player dry, and the writers are not refused for lack of
    // coins.
    void createPlayers() {
        ASSERT_TRUE(store().write([](Transaction& transaction) {
            for (int player = 1; player <= kPlayers; ++player) {
                const std::string code = "CRASH" + std::to_string(player);
                PlayerRepository::create(transaction, code, Passport{0, code, "", "", 2}, 1);
                // The loop number serves as the player id, which relies on a fresh database
                // numbering its rows from 1.
                Ledger::changeCoins(transaction, player, 1'000'000'000, "test", "", 1);
            }
            return true;
        }));
        // Closed before the first fork, so that no child inherits an open store; the next call to
        // store() opens it again after the last kill.
        store_.reset();
    }

    // The child: one thread per player writes spin-shaped transactions and reports each key on
    // `acknowledgements` once its commit has returned.
    [[noreturn]] void writeUntilKilled(int round, int acknowledgements) {
        std::string error;
        auto child = StoreFactory::open(database_.location(), kPlayers, Logger::silent(), error);
        if (!child) {
            // _exit skips the exit handlers and destructors copied from the test process. Ending
            // with a code instead of a signal makes the parent's status check fail.
            _exit(3);
        }
        std::vector<std::thread> threads;
        for (int player = 1; player <= kPlayers; ++player) {
            threads.emplace_back([&, player] {
                for (int serial = 0;; ++serial) {
                    // The round keeps keys of different children apart. The newline is stored as
                    // part of the key, so the parent must keep it when it splits the stream.
                    const std::string key = std::to_string(round) + "-" + std::to_string(player) +
                                            "-" + std::to_string(serial) + "\n";
                    const bool committed = child->write([&](Transaction& transaction) {
                        RequestReplyRepository::record(transaction, key, "spin", "{}", 2);
                        // If either change is refused, the work returns false and the recorded
                        // answer goes with it.
                        return Ledger::changeCoins(transaction, player, -1000, "spin_bet", key,
                                                   2) &&
                               Ledger::changeCoins(transaction, player, 600, "spin_prize", key, 2);
                    });
                    // A key is sent only after its commit, so a kill in between leaves a stored
                    // key that was never reported. Keys are short enough for a pipe write to be
                    // atomic, so lines of different threads do not mix.
                    if (committed && ::write(acknowledgements, key.data(), key.size()) < 0) {
                        _exit(4);
                    }
                }
            });
        }
        // The loops above have no end, so the joins hold the process here until it is killed.
        for (std::thread& thread : threads) {
            thread.join();
        }
        _exit(0);
    }

    std::set<std::string> acknowledged_;
};

TEST_F(CrashTest, KilledWritersLoseNoCommittedTransactionAndLeaveNoHalfOfOne) {
    createPlayers();
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> runMillis(50, 300);
    for (int round = 0; round < kKills; ++round) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            writeUntilKilled(round, pipe[1]);
        }
        ::close(pipe[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(runMillis(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
        std::string received;
        char buffer[4096];
        // Reading ends at zero bytes once every write end is closed: the parent closed its own,
        // and the child's went with the child. With one still open this would wait for good.
        for (ssize_t size; (size = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
            received.append(buffer, static_cast<std::size_t>(size));
        }
        ::close(pipe[0]);
        // A tail without a newline is left out, and the extra character in substr keeps the
        // newline that the stored key also has.
        for (std::size_t start = 0, end; (end = received.find('\n', start)) != std::string::npos;
             start = end + 1) {
            acknowledged_.insert(received.substr(start, end - start + 1));
        }
    }
    // Without a single reported commit the loss check below would pass on nothing.
    ASSERT_FALSE(acknowledged_.empty());
    RecordProperty("acknowledged_transactions", static_cast<int>(acknowledged_.size()));

    std::set<std::string> stored;
    std::int64_t orphanRows = -1;
    ASSERT_TRUE(store().read([&](Transaction& transaction) {
        // Cleared first, so that the set is right even if the work runs more than once.
        stored.clear();
        for (const SqlRow& row : transaction.query("SELECT request_key FROM request_replies")) {
            stored.insert(row.text(0));
        }
        // Ledger rows of a spin come in pairs with its stored answer, or not at all.
        orphanRows = transaction
                         .queryOne(
                             "SELECT COUNT(*) FROM ledger l WHERE l.reason <> 'test' AND "
                             "NOT EXISTS (SELECT 1 FROM request_replies r "
                             "WHERE r.request_key = l.reference)")
                         ->integer(0);
        EXPECT_TRUE(Ledger::audit(transaction).empty());
        return true;
    }));
    // Checked in one direction only, since a commit may have been stored but not yet reported.
    for (const std::string& key : acknowledged_) {
        EXPECT_TRUE(stored.contains(key)) << "committed but lost: " << key;
    }
    EXPECT_EQ(orphanRows, 0);
    // Each stored answer needs one bet row and one prize row; the opening grants carry the reason
    // 'test' and stay out.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ledger WHERE reason <> 'test'"),
              2 * static_cast<std::int64_t>(stored.size()));
    if (database_.isPostgres()) {
        // amcheck verifies every B-tree index of the schema against its ordering invariants.
        EXPECT_TRUE(store().write([](Transaction& transaction) {
            transaction.execute("CREATE EXTENSION IF NOT EXISTS amcheck");
            // The second argument also checks that each table row has its index entry. Damage
            // raises an error, which fails the write.
            const auto checked = transaction.query(
                "SELECT bt_index_check(c.oid, true) FROM pg_index i "
                "JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_am a ON a.oid = c.relam "
                "WHERE a.amname = 'btree' AND c.relnamespace = CAST('public' AS regnamespace)");
            // An empty result would mean that no index was checked at all.
            return !checked.empty();
        }));
    } else {
        std::string integrity;
        store().read([&](Transaction& transaction) {
            integrity = transaction.queryOne("PRAGMA integrity_check")->text(0);
            return true;
        });
        EXPECT_EQ(integrity, "ok");
    }
}

}  // namespace
}  // namespace server::testing

/*
 * Checks that coin and bank balances move only together with ledger rows, and that the audit finds
 * the ones that did not. The helpers each run one ledger call in a write of its own and hand back
 * the new balance, or nothing when the change was refused. Tests then compare the balances with
 * the rows written and finish with the audit, which must be empty unless a test has changed a
 * balance by plain SQL.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../StoreQueries.h"
#include "StoreFixture.h"
#include "server/store/economy/Ledger.h"
#include "server/store/players/PlayerRepository.h"

namespace server::testing {
namespace {

class LedgerTest : public StoreFixture {
protected:
    std::int64_t createPlayer(const std::string& idCode) {
        std::int64_t id = 0;
        store().write([&](Transaction& transaction) {
            id = *PlayerRepository::create(transaction, idCode, Passport{0, idCode, "", "", 2}, 1);
            return true;
        });
        return id;
    }
    // The work returns true even after a refusal, so the transaction still commits. Row counts
    // therefore show that the ledger call itself wrote nothing, not that a rollback removed it.
    std::optional<std::int64_t> change(std::int64_t player, std::int64_t delta) {
        std::optional<std::int64_t> balance;
        store().write([&](Transaction& transaction) {
            balance = Ledger::changeCoins(transaction, player, delta, "test", "", 1);
            return true;
        });
        return balance;
    }
    std::vector<LedgerMismatch> audit() { return StoreQueries::ledgerMismatches(store()); }
};

TEST_F(LedgerTest, ABalanceNeverGoesBelowZeroAndARefusalWritesNothing) {
    const std::int64_t player = createPlayer("AAAA1111");
    EXPECT_EQ(change(player, 500), 500);
    EXPECT_EQ(change(player, -500), 0);
    EXPECT_EQ(change(player, -1), std::nullopt);
    EXPECT_EQ(change(player + 1000, 5), std::nullopt);  // no such player
    // Only +500 and -500 left rows. Going down to exactly 0 was allowed, while one unit below it
    // was refused.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ledger"), 2);
    EXPECT_TRUE(audit().empty());
}

// A spin's bet, prize and level reward from the coins it read: one row per step that moves
// coins, each with its running balance; a refusal or a reading that is no longer the row's
// balance changes nothing.
TEST_F(LedgerTest, StepsFromKnownCoinsWriteTheirRowsOnlyWhileTheReadingHolds) {
    const std::int64_t player = createPlayer("AAAA1111");
    change(player, 100);
    const auto changeFrom = [&](std::int64_t known, std::int64_t bet, std::int64_t prize) {
        std::optional<std::int64_t> balance;
        // The steps are applied in this order, and the last one moves no coins.
        const CoinChange steps[] = {{-bet, "spin_bet"}, {prize, "spin_prize"}, {0, "level_up"}};
        store().write([&](Transaction& transaction) {
            balance =
                Ledger::changeCoins(transaction, KnownCoins{player, known}, steps, "spin:1", 1);
            return true;
        });
        return balance;
    };
    // 100 - 40 leaves 60 after the bet, and the prize of 25 brings it to 85. The level step of 0
    // writes no row, so two rows carry the reference.
    EXPECT_EQ(changeFrom(100, 40, 25), 85);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ledger WHERE reference = 'spin:1'"), 2);
    EXPECT_EQ(count("SELECT balance_after FROM ledger WHERE reason = 'spin_bet'"), 60);
    // The three steps together would end at 999, but each running balance counts, and 85 - 86 is
    // -1 after the first.
    EXPECT_EQ(changeFrom(85, 86, 1000), std::nullopt);  // the bet alone goes below zero
    EXPECT_EQ(changeFrom(100, 10, 0), std::nullopt);    // stale: the row holds 85 now
    EXPECT_EQ(count("SELECT coins FROM players"), 85);
    // The opening 100 and the two rows of the accepted spin; both refused calls used the same
    // reference and added none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ledger"), 3);
    EXPECT_TRUE(audit().empty());
}

TEST_F(LedgerTest, ParallelChangesAgreeWithTheLedger) {
    const std::int64_t player = createPlayer("AAAA1111");
    // Besides giving coins, this makes sure the store is open before the threads start, since the
    // fixture opens it on first use and without a lock.
    change(player, 1000);
    std::vector<std::thread> threads;
    threads.reserve(8);
    for (int thread = 0; thread < 8; ++thread) {
        threads.emplace_back([&, thread] {
            for (int step = 0; step < 50; ++step) {
                // Even threads add 7 and odd ones take 3. All withdrawals together come to 600,
                // less than the opening 1000, so no order of the threads can cause a refusal.
                change(player, thread % 2 == 0 ? 7 : -3);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // 1000 + 1400 - 600 leaves 1800; one lost update would show as a different sum.
    EXPECT_EQ(count("SELECT coins FROM players"), 1000 + 4 * 50 * 7 - 4 * 50 * 3);
    EXPECT_TRUE(audit().empty());
}

TEST_F(LedgerTest, TheAuditFindsABalanceChangedBehindTheLedgersBack) {
    const std::int64_t honest = createPlayer("AAAA1111");
    const std::int64_t tampered = createPlayer("BBBB2222");
    change(honest, 100);
    change(tampered, 100);
    store().write([&](Transaction& transaction) {
        // Plain SQL moves the balance without a ledger row, which is what the audit has to notice.
        transaction.execute("UPDATE players SET coins = 5000 WHERE id = ?", {tampered});
        return true;
    });
    const auto mismatches = audit();
    // Only the changed player is listed: the row says 5000, while both the sum of the ledger and
    // its last running balance still say 100.
    ASSERT_EQ(mismatches.size(), 1u);
    EXPECT_EQ(mismatches[0].playerId, tampered);
    EXPECT_EQ(mismatches[0].account, "coins");
    EXPECT_EQ(mismatches[0].balance, 5000);
    EXPECT_EQ(mismatches[0].ledgerSum, 100);
    EXPECT_EQ(mismatches[0].lastBalanceAfter, 100);
}

TEST_F(LedgerTest, ABankChangesOnlyWhileActiveAndWritesItsOwnAccount) {
    const std::int64_t player = createPlayer("AAAA1111");
    const auto changeBank = [&](int type, std::int64_t delta) {
        std::optional<std::int64_t> balance;
        store().write([&](Transaction& transaction) {
            balance = Ledger::changeBank(transaction, player, type, delta, "test", "", 1);
            return true;
        });
        return balance;
    };
    EXPECT_EQ(changeBank(2, 30), std::nullopt);  // not active yet
    // The bank's row is written directly, because changing a bank does not create it.
    store().write([&](Transaction& transaction) {
        transaction.execute(
            "INSERT INTO banks (player_id, bank_type, balance, activated_at) VALUES (?, 2, 0, 1)",
            {player});
        return true;
    });
    EXPECT_EQ(changeBank(2, 100), 100);
    EXPECT_EQ(changeBank(2, 30), 130);
    // 130 - 131 would be -1, so a bank is held to the same floor as coins.
    EXPECT_EQ(changeBank(2, -131), std::nullopt);
    // Types 1 and 3 have no row for this player; the active bank of type 2 does not open them.
    EXPECT_EQ(changeBank(1, 30), std::nullopt);
    EXPECT_EQ(changeBank(3, 30), std::nullopt);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ledger WHERE account = 'bank2' AND balance_after = 130"),
              1);
    // Just the changes to 100 and 130 wrote rows, and the four refusals none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ledger"), 2);
    EXPECT_TRUE(audit().empty());

    // A bank balance changed behind the ledger's back is found like a coin balance.
    store().write([&](Transaction& transaction) {
        transaction.execute("UPDATE banks SET balance = 7 WHERE player_id = ?", {player});
        return true;
    });
    const auto mismatches = audit();
    ASSERT_EQ(mismatches.size(), 1u);
    EXPECT_EQ(mismatches[0].account, "bank2");
    EXPECT_EQ(mismatches[0].balance, 7);
    EXPECT_EQ(mismatches[0].ledgerSum, 130);
    EXPECT_EQ(mismatches[0].lastBalanceAfter, 130);
}

}  // namespace
}  // namespace server::testing

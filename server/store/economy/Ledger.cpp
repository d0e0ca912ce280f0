/*
 * Moves coin and bank balances and records the moves in the ledger, so that a balance can be
 * checked against its rows. A coin change first reduces its steps to a sum and a lowest point,
 * then updates the player's row under a condition that refuses a negative balance, and last writes
 * the ledger rows from the resulting balance. Bank changes follow the same path with a single
 * delta and row. Update and rows have to share one transaction, because the audit reports a
 * balance that differs from its ledger.
 */
#include "server/store/economy/Ledger.h"

#include <algorithm>
#include <string>

namespace server {

std::optional<std::int64_t> Ledger::changeCoins(Transaction& transaction, std::int64_t playerId,
                                                std::int64_t delta, std::string_view reason,
                                                std::string_view reference, std::int64_t now) {
    const CoinChange step{delta, reason};
    return changeCoins(transaction, playerId, std::span<const CoinChange>(&step, 1), reference,
                       now);
}

std::optional<std::int64_t> Ledger::changeCoins(Transaction& transaction, std::int64_t playerId,
                                                std::span<const CoinChange> steps,
                                                std::string_view reference, std::int64_t now) {
    // The update's condition uses the lowest running total, not the sum. From a balance of 5,
    // steps -8 and +10 give total 2 and lowest -8; 5 - 8 is below zero, so no row changes although
    // the end balance would be 7.
    const StepTotals totals = totalsOf(steps);
    // An UPDATE with RETURNING costs SQLite some ten times a plain one and a read together.
    if (transaction.execute("UPDATE players SET coins = coins + ? WHERE id = ? AND coins + ? >= 0",
                            {totals.total, playerId, totals.lowest}) != 1) {
        return std::nullopt;
    }
    // Read after the update in the same transaction, so this is the balance it produced.
    auto balance = transaction.queryOne("SELECT coins FROM players WHERE id = ?", {playerId});
    if (!balance) {
        return std::nullopt;
    }
    const std::int64_t after = balance->integer(0);
    writeSteps(transaction, playerId, after, totals.total, steps, reference, now);
    return after;
}

std::optional<std::int64_t> Ledger::changeCoins(Transaction& transaction, const KnownCoins& known,
                                                std::span<const CoinChange> steps,
                                                std::string_view reference, std::int64_t now) {
    const StepTotals totals = totalsOf(steps);
    if (known.coins + totals.lowest < 0) {
        return std::nullopt;
    }
    const std::int64_t after = known.coins + totals.total;
    // Setting an absolute value is right only while the row still holds the coins that `after` was
    // computed from, hence the comparison in the WHERE clause.
    if (transaction.execute("UPDATE players SET coins = ? WHERE id = ? AND coins = ?",
                            {after, known.playerId, known.coins}) != 1) {
        return std::nullopt;
    }
    writeSteps(transaction, known.playerId, after, totals.total, steps, reference, now);
    return after;
}

Ledger::StepTotals Ledger::totalsOf(std::span<const CoinChange> steps) {
    StepTotals totals;
    for (const CoinChange& step : steps) {
        totals.total += step.delta;
        // lowest starts at 0, so it stays 0 for steps that only add.
        totals.lowest = std::min(totals.lowest, totals.total);
    }
    return totals;
}

void Ledger::writeSteps(Transaction& transaction, std::int64_t playerId, std::int64_t after,
                        std::int64_t total, std::span<const CoinChange> steps,
                        std::string_view reference, std::int64_t now) {
    // One statement for all rows: each row adds a group of placeholders.
    std::string sql =
        "INSERT INTO ledger (player_id, account, delta, balance_after, reason, reference, "
        "created_at) VALUES ";
    std::vector<SqlValue> values;
    // Works back from the end to the starting balance: with after 12 and steps -3 and +5, total is
    // 2, running starts at 10 and the rows record 7 and 12.
    std::int64_t running = after - total;
    for (const CoinChange& step : steps) {
        if (step.delta == 0) {
            continue;
        }
        running += step.delta;
        sql += values.empty() ? "(?, ?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?, ?)";
        values.insert(values.end(),
                      {playerId, kCoins, step.delta, running, step.reason, reference, now});
    }
    // With nothing but zero steps the statement would end at VALUES, which is not valid SQL. A
    // failed insert marks the transaction failed, so the balance update is rolled back with it.
    if (!values.empty()) {
        transaction.execute(sql, values);
    }
}

std::optional<std::int64_t> Ledger::changeBank(Transaction& transaction, std::int64_t playerId,
                                               int bankType, std::int64_t delta,
                                               std::string_view reason, std::string_view reference,
                                               std::int64_t now) {
    // Must come first: the account chosen below is bank2 for every type other than 1.
    if (bankType != 1 && bankType != 2) {
        return std::nullopt;
    }
    if (transaction.execute("UPDATE banks SET balance = balance + ? WHERE player_id = ? AND "
                            "bank_type = ? AND balance + ? >= 0",
                            {delta, playerId, bankType, delta}) != 1) {
        return std::nullopt;
    }
    auto balance = transaction.queryOne(
        "SELECT balance FROM banks WHERE player_id = ? AND bank_type = ?", {playerId, bankType});
    if (!balance) {
        return std::nullopt;
    }
    const std::int64_t after = balance->integer(0);
    // Unlike the coin steps, a delta of 0 leaves a ledger row here too.
    writeRow(transaction, playerId, bankType == 1 ? kBank1 : kBank2, delta, after, reason,
             reference, now);
    return after;
}

void Ledger::writeRow(Transaction& transaction, std::int64_t playerId, std::string_view account,
                      std::int64_t delta, std::int64_t balanceAfter, std::string_view reason,
                      std::string_view reference, std::int64_t now) {
    transaction.execute(
        "INSERT INTO ledger (player_id, account, delta, balance_after, reason, reference, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {playerId, account, delta, balanceAfter, reason, reference, now});
}

std::vector<LedgerMismatch> Ledger::audit(Transaction& transaction) {
    std::vector<LedgerMismatch> mismatches;
    // COALESCE gives a player without ledger rows a sum and last balance of 0, so such a player is
    // listed only when the coins are not 0. The two tests catch different errors: with coins 7 and
    // deltas adding up to 7, a newest row saying 5 is still listed.
    for (const SqlRow& row : transaction.query(
             "SELECT p.id, p.coins, COALESCE(s.total, 0), COALESCE(l.balance_after, 0) "
             "FROM players p "
             "LEFT JOIN (SELECT player_id, SUM(delta) AS total, MAX(id) AS newest FROM ledger "
             "WHERE account = ? GROUP BY player_id) s ON s.player_id = p.id "
             "LEFT JOIN ledger l ON l.id = s.newest "
             "WHERE p.coins <> COALESCE(s.total, 0) OR p.coins <> COALESCE(l.balance_after, 0) "
             "ORDER BY p.id",
             {kCoins})) {
        mismatches.push_back(
            {row.integer(0), row.integer(1), row.integer(2), row.integer(3), std::string(kCoins)});
    }
    // Sums are grouped by account, and the CASE maps a bank's type to its account name. The names
    // are bound twice in placeholder order, first for IN and then for CASE.
    for (const SqlRow& row : transaction.query(
             "SELECT b.player_id, b.balance, COALESCE(s.total, 0), COALESCE(l.balance_after, 0), "
             "b.bank_type FROM banks b "
             "LEFT JOIN (SELECT player_id, account, SUM(delta) AS total, MAX(id) AS newest "
             "FROM ledger WHERE account IN (?, ?) GROUP BY player_id, account) s "
             "ON s.player_id = b.player_id AND "
             "s.account = CASE b.bank_type WHEN 1 THEN ? ELSE ? END "
             "LEFT JOIN ledger l ON l.id = s.newest "
             "WHERE b.balance <> COALESCE(s.total, 0) OR b.balance <> COALESCE(l.balance_after, 0) "
             "ORDER BY b.player_id, b.bank_type",
             {kBank1, kBank2, kBank1, kBank2})) {
        mismatches.push_back({row.integer(0), row.integer(1), row.integer(2), row.integer(3),
                              std::string(row.integer(4) == 1 ? kBank1 : kBank2)});
    }
    return mismatches;
}

}  // namespace server

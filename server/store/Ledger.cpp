/*
 * Changes coin and bank balances and keeps a ledger row beside each change. changeCoins and
 * changeBank follow one path: a guarded UPDATE returns the new balance, and writeRow stores it
 * with the delta in the same transaction. audit relies on that pairing and compares each stored
 * balance with what the ledger rows say.
 */
#include "server/store/Ledger.h"

namespace server {

std::optional<std::int64_t> Ledger::changeCoins(Transaction& transaction, std::int64_t playerId,
                                                std::int64_t delta, std::string_view reason,
                                                std::string_view reference, std::int64_t now) {
    // Check and change are one statement, so no other write can slip between them. With 500 coins
    // and a delta of -700 the guard sees -200, no row matches, and the method returns before
    // writing a ledger row. The delta is bound twice because the placeholders are positional.
    auto balance = transaction.queryOne(
        "UPDATE players SET coins = coins + ? WHERE id = ? AND coins + ? >= 0 RETURNING coins",
        {delta, playerId, delta});
    if (!balance) {
        return std::nullopt;
    }
    const std::int64_t after = balance->integer(0);
    writeRow(transaction, playerId, kCoins, delta, after, reason, reference, now);
    return after;
}

// Works like changeCoins on one of the player's two banks. A type other than 1 or 2 is refused
// before any SQL runs, which lets the choice of account below treat "not 1" as bank 2. A missing
// bank row and a balance that would go negative both return nothing.
std::optional<std::int64_t> Ledger::changeBank(Transaction& transaction, std::int64_t playerId,
                                               int bankType, std::int64_t delta,
                                               std::string_view reason, std::string_view reference,
                                               std::int64_t now) {
    if (bankType != 1 && bankType != 2) {
        return std::nullopt;
    }
    auto balance = transaction.queryOne(
        "UPDATE banks SET balance = balance + ? WHERE player_id = ? AND bank_type = ? AND "
        "balance + ? >= 0 RETURNING balance",
        {delta, playerId, bankType, delta});
    if (!balance) {
        return std::nullopt;
    }
    const std::int64_t after = balance->integer(0);
    writeRow(transaction, playerId, bankType == 1 ? kBank1 : kBank2, delta, after, reason,
             reference, now);
    return after;
}

// Reports no failure to its callers; they rely on Store::write refusing to commit once a statement
// has failed.
void Ledger::writeRow(Transaction& transaction, std::int64_t playerId, std::string_view account,
                      std::int64_t delta, std::int64_t balanceAfter, std::string_view reason,
                      std::string_view reference, std::int64_t now) {
    transaction.execute(
        "INSERT INTO ledger (player_id, account, delta, balance_after, reason, reference, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {playerId, account, delta, balanceAfter, reason, reference, now});
}

// Makes two tests per balance, as either can fail alone. Deltas of +1000 and -400 sum to 600;
// coins of 600 are still reported if the newest row says 700. The newest row is the one with the
// highest id, so ids must grow in the order of the changes.
std::vector<LedgerMismatch> Ledger::audit(Transaction& transaction) {
    std::vector<LedgerMismatch> mismatches;
    // The left joins keep players who have no ledger rows, with 0 for both figures: 0 coins then
    // pass, while 100 coins are reported.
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
    // The same test per bank. The first two parameters fill the IN list and the last two the CASE,
    // which maps each bank type to its ledger account and must agree with the mapping in
    // changeBank.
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

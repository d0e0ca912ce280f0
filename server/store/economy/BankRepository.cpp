/*
 * Reads a player's rows of the banks table and activates banks by inserting a row with balance 0;
 * an absent row means the bank is not active.
 */
#include "server/store/economy/BankRepository.h"

namespace server {

std::vector<Bank> BankRepository::list(Transaction& transaction, std::int64_t playerId) {
    std::vector<Bank> banks;
    for (const SqlRow& row : transaction.query(
             "SELECT bank_type, balance FROM banks WHERE player_id = ? ORDER BY bank_type",
             {playerId})) {
        banks.push_back({static_cast<int>(row.integer(0)), row.integer(1)});
    }
    return banks;
}

std::optional<Bank> BankRepository::find(Transaction& transaction, std::int64_t playerId,
                                         int type) {
    auto row = transaction.queryOne(
        "SELECT bank_type, balance FROM banks WHERE player_id = ? AND bank_type = ?",
        {playerId, type});
    if (!row) {
        return std::nullopt;
    }
    return Bank{static_cast<int>(row->integer(0)), row->integer(1)};
}

bool BankRepository::open(Transaction& transaction, std::int64_t playerId, int type,
                          std::int64_t now) {
    // An existing row makes the insert change 0 rows instead of failing the transaction, so its
    // balance and activation time stay as they were. A failed statement returns -1, which also
    // comes out as false; transaction.failed() tells the two apart.
    return transaction.execute(
               "INSERT INTO banks (player_id, bank_type, balance, activated_at) VALUES (?, ?, 0, "
               "?) ON CONFLICT (player_id, bank_type) DO NOTHING",
               {playerId, type, now}) == 1;
}

}  // namespace server

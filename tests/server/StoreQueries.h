#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "server/store/SqlValue.h"
#include "server/store/Store.h"
#include "server/store/Transaction.h"
#include "server/store/economy/Ledger.h"
#include "server/store/players/PlayerRepository.h"

namespace server::testing {

// What tests read back from a store to check it, each in one read-only snapshot.
class StoreQueries {
public:
    StoreQueries() = delete;

    // The first column of the query's first row as an integer (a COUNT(*), a balance); -1 when
    // there is no row.
    static std::int64_t integer(Store& store, const std::string& sql,
                                std::initializer_list<SqlValue> parameters = {}) {
        std::int64_t value = -1;
        store.read([&](Transaction& transaction) {
            if (const auto row = transaction.queryOne(sql, parameters)) {
                value = row->integer(0);
            }
            return true;
        });
        return value;
    }

    // The player's public number (players.id) for an ID code; 0 when no player has it.
    static std::int64_t playerId(Store& store, const std::string& idCode) {
        std::int64_t id = 0;
        store.read([&](Transaction& transaction) {
            id = PlayerRepository::findByIdCode(transaction, idCode).value_or(0);
            return true;
        });
        return id;
    }

    // The ledger audit: every balance that disagrees with the sum of its ledger rows.
    static std::vector<LedgerMismatch> ledgerMismatches(Store& store) {
        std::vector<LedgerMismatch> mismatches;
        store.read([&](Transaction& transaction) {
            mismatches = Ledger::audit(transaction);
            return true;
        });
        return mismatches;
    }
};

}  // namespace server::testing

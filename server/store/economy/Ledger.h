#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/Transaction.h"

namespace server {

// A player's balance (coins or a bank) that disagrees with its ledger.
struct LedgerMismatch {
    std::int64_t playerId = 0;
    std::int64_t balance = 0;
    std::int64_t ledgerSum = 0;
    std::int64_t lastBalanceAfter = 0;
    // The ledger account: "coins", "bank1" or "bank2".
    std::string account;
};

// One step of a change of coins and why it happened.
struct CoinChange {
    // Millionths of a coin, negative to take.
    std::int64_t delta = 0;
    std::string_view reason;
};

// A player's coins as read earlier in the same transaction, which spares reading them again.
struct KnownCoins {
    std::int64_t playerId = 0;
    std::int64_t coins = 0;
};

// Every change of a coin balance goes through here, inside the transaction of the record that
// causes it, and leaves one ledger row with the balance it produced.
class Ledger {
public:
    static constexpr std::string_view kCoins = "coins";
    static constexpr std::string_view kBank1 = "bank1";
    static constexpr std::string_view kBank2 = "bank2";

    // Adds delta (millionths of a coin, negative to take) to the player's coins and writes the
    // ledger row. Nothing changes, and nothing is returned, when the balance would fall below
    // zero or the player does not exist; otherwise the new balance.
    static std::optional<std::int64_t> changeCoins(Transaction& transaction, std::int64_t playerId,
                                                   std::int64_t delta, std::string_view reason,
                                                   std::string_view reference, std::int64_t now);

    // Applies the steps in order with one update of the player's coins and writes one ledger
    // row per step (steps of 0 are left out), each with the balance it produced. Nothing
    // changes, and nothing is returned, when the balance would fall below zero at any step or
    // the player does not exist; otherwise the new balance.
    static std::optional<std::int64_t> changeCoins(Transaction& transaction, std::int64_t playerId,
                                                   std::span<const CoinChange> steps,
                                                   std::string_view reference, std::int64_t now);

    // The steps as above, from coins the transaction has read already: the update sets the new
    // balance only while the row still holds `known.coins`, so a stale reading changes nothing
    // (and returns nothing) instead of writing a wrong ledger row.
    static std::optional<std::int64_t> changeCoins(Transaction& transaction,
                                                   const KnownCoins& known,
                                                   std::span<const CoinChange> steps,
                                                   std::string_view reference, std::int64_t now);

    // Adds delta to the balance of the player's active bank of `bankType` (1 or 2) and writes
    // the ledger row of its account ("bank1", "bank2"). Nothing changes, and nothing is
    // returned, when the bank is not active or its balance would fall below zero.
    static std::optional<std::int64_t> changeBank(Transaction& transaction, std::int64_t playerId,
                                                  int bankType, std::int64_t delta,
                                                  std::string_view reason,
                                                  std::string_view reference, std::int64_t now);

    // Every balance, coins first and then the banks, that differs from the sum of its ledger
    // deltas or from the balance of its newest ledger row.
    static std::vector<LedgerMismatch> audit(Transaction& transaction);

private:
    // The sum of the steps and the lowest running total on the way (0 or below).
    struct StepTotals {
        std::int64_t total = 0;
        std::int64_t lowest = 0;
    };
    static StepTotals totalsOf(std::span<const CoinChange> steps);
    // One ledger row per step that moves coins, ending at the balance `after`.
    static void writeSteps(Transaction& transaction, std::int64_t playerId, std::int64_t after,
                           std::int64_t total, std::span<const CoinChange> steps,
                           std::string_view reference, std::int64_t now);
    static void writeRow(Transaction& transaction, std::int64_t playerId, std::string_view account,
                         std::int64_t delta, std::int64_t balanceAfter, std::string_view reason,
                         std::string_view reference, std::int64_t now);
};

}  // namespace server

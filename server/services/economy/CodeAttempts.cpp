/*
 * Limits guessing by counting a player's misses of one kind over a rolling window: noteMiss adds a
 * timed record, and exhausted turns true once ten fall inside it.
 */
#include "server/services/economy/CodeAttempts.h"

#include "server/store/economy/CodeAttemptRepository.h"

namespace server {

bool CodeAttempts::exhausted(Transaction& transaction, std::int64_t playerId, std::string_view kind,
                             std::int64_t now) {
    // The + 1 starts the window 86,399 seconds before now.
    return CodeAttemptRepository::countSince(transaction, playerId, kind,
                                             now - kWindowSeconds + 1) >= kMissesPerDay;
}

void CodeAttempts::noteMiss(Transaction& transaction, std::int64_t playerId, std::string_view kind,
                            std::int64_t now) {
    CodeAttemptRepository::record(transaction, playerId, kind, now);
}

}  // namespace server

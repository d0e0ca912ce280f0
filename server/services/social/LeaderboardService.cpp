/*
 * Serves a leaderboard from its stored copy and recomputes it when that copy is stale. A request
 * reads the board and its age together; if it is too old, refresh ranks the players, stores the
 * result and the board is read again.
 */
#include "server/services/social/LeaderboardService.h"

namespace server {

Outcome<std::vector<LeaderboardEntry>> LeaderboardService::board(Store& store, int category,
                                                                 std::int64_t now) {
    if (category < 0 || category >= LeaderboardRepository::kCategories) {
        return Outcome<std::vector<LeaderboardEntry>>::failure("unknown_category");
    }
    bool fresh = false;
    std::vector<LeaderboardEntry> entries;
    // Age and entries are read in one transaction, so they belong to the same stored board.
    const auto readStored = [&](Transaction& transaction) {
        fresh = isFresh(transaction, category, now);
        entries = LeaderboardRepository::stored(transaction, category);
        return true;
    };
    if (!store.read(readStored)) {
        return Outcome<std::vector<LeaderboardEntry>>::failure("store_failed");
    }
    // The second read replaces the stale entries with what is stored now, which may be another
    // instance's board and not the one ranked here.
    if (!fresh && (!refresh(store, category, now) || !store.read(readStored))) {
        return Outcome<std::vector<LeaderboardEntry>>::failure("store_failed");
    }
    return Outcome<std::vector<LeaderboardEntry>>::success(std::move(entries));
}

bool LeaderboardService::isFresh(Transaction& transaction, int category, std::int64_t now) {
    const auto refreshed = LeaderboardRepository::refreshedAt(transaction, category);
    // A board stored at 1000 is fresh up to 1059 and stale from 1060. A time later than now counts
    // as stale too, otherwise a clock that ran ahead would keep an old board alive.
    return refreshed && now - *refreshed < kRefreshSeconds && *refreshed <= now;
}

bool LeaderboardService::refresh(Store& store, int category, std::int64_t now) {
    // The players are ranked on a snapshot, so that the scan does not hold up the writers;
    // the write stores it unless another request or instance stored a fresh board meanwhile.
    std::vector<LeaderboardEntry> ranked;
    const bool read = store.read([&](Transaction& transaction) {
        ranked = LeaderboardRepository::rank(transaction, category, kBoardLength);
        return true;
    });
    return read && store.write([&](Transaction& transaction) {
        // Checked again inside the write, since the ranking took place in an earlier transaction.
        if (!isFresh(transaction, category, now)) {
            LeaderboardRepository::store(transaction, category, ranked, now);
        }
        return true;
    });
}

}  // namespace server

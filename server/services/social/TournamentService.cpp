/*
 * Builds the read side of the tournaments: the list of running rounds, one theme's board and a
 * player's past results. runningRounds and board both take a round from TournamentRounds::running
 * and pass it through view, so list and board derive player count and pool alike. The methods keep
 * no state and work on the caller's transaction.
 */
#include "server/services/social/TournamentService.h"

#include "server/math/ThemeCatalog.h"
#include "server/services/social/TournamentRounds.h"
#include "server/services/social/TournamentSchedule.h"

namespace server {

std::vector<TournamentView> TournamentService::runningRounds(Transaction& transaction,
                                                             std::int64_t now) {
    std::vector<TournamentView> views;
    for (const ThemeInfo& theme : ThemeCatalog::builtIn().themes()) {
        if (const auto round = TournamentRounds::running(transaction, theme, now)) {
            views.push_back(view(transaction, *round));
        }
    }
    return views;
}

Outcome<TournamentBoard> TournamentService::board(Transaction& transaction, int gid,
                                                  std::int64_t playerId, std::int64_t now) {
    // Only an unknown gid is a failure. A known theme without a running round succeeds with an
    // empty board, so callers must test board.tournament before using it.
    const ThemeInfo* theme = ThemeCatalog::builtIn().find(gid);
    if (!theme) {
        return Outcome<TournamentBoard>::failure("unknown_theme");
    }
    TournamentBoard board;
    const auto round = TournamentRounds::running(transaction, *theme, now);
    if (!round) {
        return Outcome<TournamentBoard>::success(std::move(board));
    }
    board.tournament = view(transaction, *round);
    // A round with id 0 has no entries to look up, so the board then carries the tournament view
    // alone.
    if (round->id != 0) {
        board.leaders = TournamentEntryRepository::leaders(transaction, round->id, kLeaders);
        // Fetched apart from the leaders, because a player beyond the first kLeaders places would
        // not appear among them.
        board.own = TournamentEntryRepository::standingOf(transaction, round->id, playerId);
    }
    return Outcome<TournamentBoard>::success(std::move(board));
}

std::vector<TournamentHistoryEntry> TournamentService::history(Transaction& transaction,
                                                               std::int64_t playerId) {
    return TournamentResultRepository::history(transaction, playerId, kHistoryLength);
}

// Computes the pool from the round's seed and the bets of its entries. For id 0 the totals query
// is skipped and zero totals stand in, so the view shows no players and the pool that the seed
// gives with no bets.
TournamentView TournamentService::view(Transaction& transaction, const TournamentRound& round) {
    const TournamentTotals totals = round.id != 0
                                        ? TournamentEntryRepository::totals(transaction, round.id)
                                        : TournamentTotals{};
    return {round, totals.players, TournamentSchedule::pool(round.seedPool, totals.bets)};
}

}  // namespace server

/*
 * Pays out ended tournament rounds in two stages. settleDue first asks in a read transaction
 * whether anything is due, and only then opens a write transaction that runs settle on each due
 * round. settle fixes the pool, claims the round, pays the places and records the prize bands; the
 * claim must precede the payments, since it is what stops a second payout.
 */
#include "server/services/social/TournamentSettlement.h"

#include <string>

#include "server/services/social/TournamentPrizes.h"
#include "server/services/social/TournamentSchedule.h"
#include "server/store/economy/Ledger.h"
#include "server/store/social/NoticeRepository.h"
#include "server/store/social/TournamentEntryRepository.h"
#include "server/store/social/TournamentPrizeRepository.h"
#include "server/store/social/TournamentResultRepository.h"

namespace server {

bool TournamentSettlement::settleDue(Store& store, std::int64_t now) {
    // Nearly every call finds nothing to do, and a read costs far less than a write.
    bool due = false;
    const bool read = store.read([&](Transaction& transaction) {
        due = TournamentRoundRepository::anyDue(transaction, now);
        return true;
    });
    // With nothing due this returns true, and after a failed read false, so callers can tell an
    // idle pass from a store failure.
    if (!read || !due) {
        return read;
    }
    return store.write([&](Transaction& transaction) {
        // The due rounds are listed again here, because another server instance may have settled
        // some since the check. One transaction covers them all, so they commit or roll back
        // together, and a round that settle finds already claimed does not stop the others.
        for (const TournamentRound& round : TournamentRoundRepository::due(transaction, now)) {
            settle(transaction, round, now);
        }
        return true;
    });
}

bool TournamentSettlement::settle(Transaction& transaction, const TournamentRound& round,
                                  std::int64_t now) {
    const TournamentTotals totals = TournamentEntryRepository::totals(transaction, round.id);
    const std::int64_t pool = TournamentSchedule::pool(round.seedPool, totals.bets);
    // The pool is worked out first because the claim takes it as an argument. A refused claim
    // leaves before any result, credit or notice is written.
    if (!TournamentRoundRepository::claimSettlement(transaction, round.id, pool, now)) {
        return false;
    }
    const std::string reference = "tournament:" + std::to_string(round.id);
    const auto places = TournamentEntryRepository::leaders(transaction, round.id,
                                                           TournamentPrizes::lastPaidPlace());
    for (const TournamentStanding& standing : places) {
        const std::int64_t prize = TournamentPrizes::prizeOf(standing.place, pool);
        // A player may hold a paid place without having won anything: third place with score 0
        // gets no result and no coins. Such places are skipped, not filled by moving others up.
        if (standing.score <= 0 || prize <= 0) {
            continue;
        }
        // The result row goes in before the coins, so a player whose row is refused is not
        // credited.
        if (!TournamentResultRepository::add(transaction, round.id, standing.playerId,
                                             standing.place, prize, now)) {
            continue;
        }
        Ledger::changeCoins(transaction, standing.playerId, prize, kLedgerReason, reference, now);
        // Reached only after the result was added, so a first place with score 0 announces
        // nothing.
        if (standing.place == 1) {
            NoticeRepository::add(transaction, standing.playerId, PlayerNotice::kTournamentPrize,
                                  prize, now);
        }
    }
    // Every band is recorded with its prize for this pool, whether or not a player was paid in it.
    for (const TournamentPrizes::Band& band : TournamentPrizes::bands()) {
        TournamentPrizeRepository::record(transaction, round.id, band.firstPlace, band.lastPlace,
                                          TournamentPrizes::prizeOf(band, pool));
    }
    return true;
}

}  // namespace server

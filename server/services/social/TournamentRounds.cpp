/*
 * Finds, stores, starts and ends the tournament rounds of a theme. The other three functions build
 * on running, which prefers a stored round and otherwise derives one from the timetable without
 * writing it. Such a round has id 0 until enter stores it, and that id is how the functions tell
 * the two apart.
 */
#include "server/services/social/TournamentRounds.h"

#include <algorithm>

#include "server/services/social/TournamentSchedule.h"
#include "server/services/social/TournamentSettlement.h"

namespace server {

std::optional<TournamentRound> TournamentRounds::running(Transaction& transaction,
                                                         const ThemeInfo& theme, std::int64_t now) {
    if (auto stored = TournamentRoundRepository::running(transaction, theme.number, now)) {
        return stored;
    }
    const auto slot = TournamentSchedule::slotAt(theme.number, now);
    // No stored round is running at this point, so a stored round for this slot is one that has
    // ended; offering the slot again would reopen it.
    if (!slot || TournamentRoundRepository::slotStored(transaction, theme.number, slot->number)) {
        return std::nullopt;
    }
    TournamentRound round;
    round.gid = theme.number;
    round.slot = slot->number;
    round.startsAt = slot->startsAt;
    round.endsAt = slot->endsAt;
    round.seedPool = TournamentSchedule::seedPool(theme);
    return round;
}

std::optional<TournamentRound> TournamentRounds::enter(Transaction& transaction,
                                                       const ThemeInfo& theme, std::int64_t now) {
    auto round = running(transaction, theme, now);
    // A round that has an id is already stored, and without a round there is nothing to store.
    if (!round || round->id != 0) {
        return round;
    }
    // Another request or server instance may store the same slot at the same time; the slot's
    // key makes both end up with the one row.
    return TournamentRoundRepository::storeScheduled(transaction, *round);
}

Outcome<TournamentRound> TournamentRounds::start(Transaction& transaction, const ThemeInfo& theme,
                                                 std::int64_t seconds,
                                                 std::optional<std::int64_t> seedPool,
                                                 std::int64_t now) {
    if (seconds < kMinimumSeconds || seconds > kMaximumSeconds) {
        return Outcome<TournamentRound>::failure("invalid_length");
    }
    if (seedPool && *seedPool < 0) {
        return Outcome<TournamentRound>::failure("invalid_seed");
    }
    // This also counts a scheduled round that nobody has entered, so a start succeeds only in the
    // theme's break or after the slot's round was ended early.
    if (running(transaction, theme, now)) {
        return Outcome<TournamentRound>::failure("round_running");
    }
    TournamentRound round;
    round.gid = theme.number;
    round.startsAt = now;
    round.endsAt = now + seconds;
    // A given seed of 0 is kept; only a missing one falls back to the theme's.
    round.seedPool = seedPool.value_or(TournamentSchedule::seedPool(theme));
    const auto id = TournamentRoundRepository::storeManual(transaction, round);
    if (!id) {
        return Outcome<TournamentRound>::failure("store_failed");
    }
    round.id = *id;
    return Outcome<TournamentRound>::success(round);
}

Outcome<TournamentRound> TournamentRounds::end(Transaction& transaction, const ThemeInfo& theme,
                                               std::int64_t now) {
    // Uses enter and not running, because ending needs a row: a scheduled round without players is
    // stored first, which also keeps its slot from being offered again.
    auto round = enter(transaction, theme, now);
    if (!round) {
        return Outcome<TournamentRound>::failure("no_round_running");
    }
    // A round must last a second at least; one started this very second ends with the next.
    round->endsAt = std::max(now, round->startsAt + 1);
    if (!TournamentRoundRepository::end(transaction, round->id, round->endsAt)) {
        return Outcome<TournamentRound>::failure("store_failed");
    }
    // A round started at 5000 and ended at 5000 gets the end 5001, which is still ahead, so it is
    // not settled here but left to a later settlement of due rounds.
    if (round->endsAt <= now) {
        TournamentSettlement::settle(transaction, *round, now);
    }
    return Outcome<TournamentRound>::success(*round);
}

}  // namespace server

/*
 * Stores tournament rounds and answers which one runs, which have ended and which are settled. A
 * round runs from starts_at up to but not including ends_at, and from ends_at on it is due until
 * claimSettlement() sets settled_at. Rounds of the timetable are identified by theme and slot; the
 * others have no slot. The SELECTs that return whole rounds share one column list, which fromRow()
 * reads by position.
 */
#include "server/store/social/TournamentRoundRepository.h"

#include <algorithm>

namespace server {
namespace {

// The order is a contract with fromRow() and kStartsAtColumn: a column added or moved here shifts
// the indexes there.
constexpr const char* kColumns = "id, gid, slot, starts_at, ends_at, seed_pool, settled_at";
constexpr int kStartsAtColumn = 3;

}  // namespace

TournamentRound TournamentRoundRepository::fromRow(const SqlRow& row) {
    TournamentRound round;
    round.id = row.integer(0);
    round.gid = static_cast<int>(row.integer(1));
    // A NULL slot stays an empty optional, so a round without a slot cannot be mistaken for slot
    // 0.
    if (!row.isNull(2)) {
        round.slot = row.integer(2);
    }
    round.startsAt = row.integer(kStartsAtColumn);
    round.endsAt = row.integer(4);
    round.seedPool = row.integer(5);
    round.settledAt = row.integer(6);
    return round;
}

std::optional<TournamentRound> TournamentRoundRepository::running(Transaction& transaction, int gid,
                                                                  std::int64_t now) {
    // The rounds not ended yet are the running one or none, seldom a few: the latest start is
    // picked here, since an ORDER BY made SQLite build a temporary sorter on every spin.
    const auto rows = transaction.query(std::string("SELECT ") + kColumns +
                                            " FROM tournament_rounds WHERE gid = ? AND ends_at > ? "
                                            "AND starts_at <= ?",
                                        {gid, now, now});
    const auto latest =
        std::max_element(rows.begin(), rows.end(), [](const SqlRow& a, const SqlRow& b) {
            return a.integer(kStartsAtColumn) < b.integer(kStartsAtColumn);
        });
    // max_element returns the end for an empty range, which here means that no round of the theme
    // runs.
    if (latest == rows.end()) {
        return std::nullopt;
    }
    return fromRow(*latest);
}

bool TournamentRoundRepository::slotStored(Transaction& transaction, int gid, std::int64_t slot) {
    return transaction
        .queryOne("SELECT 1 FROM tournament_rounds WHERE gid = ? AND slot = ?", {gid, slot})
        .has_value();
}

// `round.slot` must hold a value, since it is dereferenced unchecked. The insert does nothing when
// the slot is taken, so the row is read back by theme and slot: its id, times and pool may come
// from an earlier call and differ from `round`.
std::optional<TournamentRound> TournamentRoundRepository::storeScheduled(
    Transaction& transaction, const TournamentRound& round) {
    transaction.execute(
        "INSERT INTO tournament_rounds (gid, slot, starts_at, ends_at, seed_pool) "
        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (gid, slot) DO NOTHING",
        {round.gid, *round.slot, round.startsAt, round.endsAt, round.seedPool});
    auto row = transaction.queryOne(
        std::string("SELECT ") + kColumns + " FROM tournament_rounds WHERE gid = ? AND slot = ?",
        {round.gid, *round.slot});
    if (!row) {
        return std::nullopt;
    }
    return fromRow(*row);
}

std::optional<std::int64_t> TournamentRoundRepository::storeManual(Transaction& transaction,
                                                                   const TournamentRound& round) {
    auto row = transaction.queryOne(
        "INSERT INTO tournament_rounds (gid, starts_at, ends_at, seed_pool) VALUES (?, ?, ?, ?) "
        "RETURNING id",
        {round.gid, round.startsAt, round.endsAt, round.seedPool});
    if (!row) {
        return std::nullopt;
    }
    return row->integer(0);
}

// The end can only move earlier and must stay after the start. For a round from 100 to 200, 150 is
// accepted, while 200 and 100 match no row and give false.
bool TournamentRoundRepository::end(Transaction& transaction, std::int64_t roundId,
                                    std::int64_t endsAt) {
    return transaction.execute(
               "UPDATE tournament_rounds SET ends_at = ? "
               "WHERE id = ? AND ends_at > ? AND starts_at < ?",
               {endsAt, roundId, endsAt, endsAt}) == 1;
}

bool TournamentRoundRepository::anyDue(Transaction& transaction, std::int64_t now) {
    // Uses the same condition as due(), but stops at the first match and reads no round.
    return transaction
        .queryOne("SELECT 1 FROM tournament_rounds WHERE settled_at = 0 AND ends_at <= ? LIMIT 1",
                  {now})
        .has_value();
}

std::vector<TournamentRound> TournamentRoundRepository::due(Transaction& transaction,
                                                            std::int64_t now) {
    const auto rows = transaction.query(std::string("SELECT ") + kColumns +
                                            " FROM tournament_rounds WHERE settled_at = 0 AND "
                                            "ends_at <= ? ORDER BY ends_at, id",
                                        {now});
    std::vector<TournamentRound> rounds;
    rounds.reserve(rows.size());
    for (const SqlRow& row : rows) {
        rounds.push_back(fromRow(row));
    }
    return rounds;
}

// The condition on settled_at lets one caller win: the first changes one row, later ones change
// none and get false. `now` must not be 0, which would leave the round unsettled. Claim in the
// transaction that pays the prizes, so that a rollback undoes both.
bool TournamentRoundRepository::claimSettlement(Transaction& transaction, std::int64_t roundId,
                                                std::int64_t poolMicros, std::int64_t now) {
    return transaction.execute(
               "UPDATE tournament_rounds SET settled_at = ?, prize_pool = ? "
               "WHERE id = ? AND settled_at = 0",
               {now, poolMicros, roundId}) == 1;
}

}  // namespace server

/*
 * Keeps a player's unfinished bonus game as one row per player and theme, and logs plays in a
 * second table. What save writes, find reads back, and remove deletes; recordPlay only appends to
 * bonus_plays and leaves the saved game alone. Nothing here ties the two tables together, so the
 * caller advances both, through the transaction it passes in.
 */
#include "server/store/play/BonusGameRepository.h"

namespace server {

std::optional<BonusState> BonusGameRepository::find(Transaction& transaction, std::int64_t playerId,
                                                    int gid) {
    auto row = transaction.queryOne(
        "SELECT chips, chip_value, free_plays, stake, total_win FROM bonus_games "
        "WHERE player_id = ? AND gid = ?",
        {playerId, gid});
    if (!row) {
        return std::nullopt;
    }
    BonusState state;
    state.chips = static_cast<int>(row->integer(0));
    state.chipValueMicros = row->integer(1);
    state.freePlays = static_cast<int>(row->integer(2));
    // The stake is stored as the text of its format(). Text that parse does not accept gives a
    // default stake instead of making the load fail.
    state.stake = BonusStake::parse(row->text(3)).value_or(BonusStake());
    state.totalWin = static_cast<int>(row->integer(4));
    return state;
}

void BonusGameRepository::save(Transaction& transaction, std::int64_t playerId, int gid,
                               const BonusState& state, std::int64_t now) {
    // The conflict branch leaves out started_at, so the first save's time survives: saves at 100
    // and 160 leave 100. Once the row is removed, the next save takes its own time.
    transaction.execute(
        "INSERT INTO bonus_games (player_id, gid, chips, chip_value, free_plays, stake, "
        "total_win, started_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (player_id, gid) DO UPDATE SET chips = excluded.chips, "
        "chip_value = excluded.chip_value, free_plays = excluded.free_plays, "
        "stake = excluded.stake, total_win = excluded.total_win",
        {playerId, gid, state.chips, state.chipValueMicros, state.freePlays, state.stake.format(),
         state.totalWin, now});
}

void BonusGameRepository::remove(Transaction& transaction, std::int64_t playerId, int gid) {
    transaction.execute("DELETE FROM bonus_games WHERE player_id = ? AND gid = ?", {playerId, gid});
}

std::optional<std::int64_t> BonusGameRepository::recordPlay(Transaction& transaction,
                                                            const BonusPlayRecord& play) {
    return transaction.insertWithId(
        "INSERT INTO bonus_plays (player_id, gid, stake, is_free, stop_box, prize, "
        "free_plays_won, is_final, coins_paid, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {play.playerId, play.gid, play.stake.format(), play.freePlay ? 1 : 0, play.box, play.prize,
         play.freePlaysWon, play.final ? 1 : 0, play.coinsPaid, play.createdAt});
}

}  // namespace server

/*
 * Appends one row per spin to the spins table and hands back the new row's id, by which other
 * records can refer to the spin.
 */
#include "server/store/play/SpinRepository.h"

namespace server {

std::optional<std::int64_t> SpinRepository::record(Transaction& transaction,
                                                   const SpinRecord& spin) {
    // Values bind by position: the 14 members must stay in the order of the 14 columns, with flags
    // written as 0 or 1.
    return transaction.insertWithId(
        "INSERT INTO spins (player_id, gid, line_count, bet_per_line, is_free, total_bet, prize, "
        "symbols, big_win, free_spins_won, bonus_chips_won, experience, created_at, forced) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {spin.playerId, spin.gid, spin.lineCount, spin.betPerLine, spin.freeSpin ? 1 : 0,
         spin.totalBet, spin.prize, spin.symbols, spin.bigWin ? 1 : 0, spin.freeSpinsWon,
         spin.bonusChipsWon, spin.experience, spin.createdAt, spin.forced ? 1 : 0});
}

}  // namespace server

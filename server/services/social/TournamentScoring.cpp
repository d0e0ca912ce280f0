/*
 * Books a play into its theme's tournament: it looks up the theme, enters the round and adds to
 * the player's entry, all on the caller's transaction. An unknown gid, or no round from
 * TournamentRounds::enter, leaves the play uncounted and reports no error.
 */
#include "server/services/social/TournamentScoring.h"

#include "server/math/ThemeCatalog.h"
#include "server/services/social/TournamentRounds.h"
#include "server/store/social/TournamentEntryRepository.h"

namespace server {

void TournamentScoring::addPlay(Transaction& transaction, const TournamentPlay& play) {
    const ThemeInfo* theme = ThemeCatalog::builtIn().find(play.gid);
    if (!theme) {
        return;
    }
    if (const auto round = TournamentRounds::enter(transaction, *theme, play.now)) {
        TournamentEntryRepository::addPlay(transaction, round->id, play.playerId, play.prizeMicros,
                                           play.betMicros, play.now);
    }
}

}  // namespace server

/*
 * Looks up a theme in the catalog and returns it once the player is known to exist, without
 * reading anything else about the player.
 */
#include "server/services/play/GameInfoService.h"

#include "server/store/players/PlayerRepository.h"

namespace server {

Outcome<const ThemeInfo*> GameInfoService::load(Transaction& transaction,
                                                const ThemeCatalog& catalog,
                                                std::string_view idCode, int gid) {
    const ThemeInfo* theme = catalog.find(gid);
    if (!theme) {
        return Outcome<const ThemeInfo*>::failure("unknown_theme");
    }
    if (!PlayerRepository::findByIdCode(transaction, idCode)) {
        return Outcome<const ThemeInfo*>::failure("unknown_player");
    }
    // The pointer refers to the catalog's own entry, so the catalog must outlive its use.
    return Outcome<const ThemeInfo*>::success(theme);
}

}  // namespace server

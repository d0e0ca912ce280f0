#pragma once

#include <string_view>

#include "server/math/ThemeCatalog.h"
#include "server/services/Outcome.h"
#include "server/store/Transaction.h"

namespace server {

// The game information a player opens a theme with.
class GameInfoService {
public:
    // The theme `gid` for a known player. Any theme is described, also one the player's level
    // does not open yet: the spin refuses its bets.
    static Outcome<const ThemeInfo*> load(Transaction& transaction, const ThemeCatalog& catalog,
                                          std::string_view idCode, int gid);
};

}  // namespace server

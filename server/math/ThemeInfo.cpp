/*
 * Answers questions about a theme's bets: matching a bet, whether a level opens it, and the list
 * as text. Bets are compared as whole millionths, never as floating-point values.
 */
#include "server/math/ThemeInfo.h"

#include <cmath>
#include <cstdio>

namespace server {

std::optional<int> ThemeInfo::betIndex(std::int64_t micros) const {
    for (int index = 0; index < static_cast<int>(bets.size()); ++index) {
        if (betMicros(index) == micros) {
            return index;
        }
    }
    return std::nullopt;
}

std::int64_t ThemeInfo::betMicros(int index) const {
    // Rounds because a decimal times 1e6 may land just below the whole number.
    return std::llround(bets[static_cast<std::size_t>(index)] * 1e6);
}

bool ThemeInfo::isBetOpenedAt(int index, int level) const {
    if (index < 0 || index >= static_cast<int>(betUnlockLevels.size())) {
        return false;
    }
    // Both the theme and the bet must be open.
    return isOpenedAt(level) && level >= betUnlockLevels[static_cast<std::size_t>(index)];
}

std::string ThemeInfo::betItemsText() const {
    std::string text;
    for (const double bet : bets) {
        char piece[32];
        // "%g" drops trailing zeros: 0.01, 0.5 and 2 become "0.01,0.5,2".
        std::snprintf(piece, sizeof piece, "%g", bet);
        if (!text.empty()) {
            text += ',';
        }
        text += piece;
    }
    return text;
}

}  // namespace server

#include "server/math/ThemeInfo.h"

#include <cmath>
#include <cstdio>

namespace server {

namespace {

constexpr double kBetTolerance = 5e-6;

}  // namespace

std::optional<int> ThemeInfo::betIndex(double bet) const {
    for (std::size_t index = 0; index < bets.size(); ++index) {
        if (std::fabs(bets[index] - bet) <= kBetTolerance) {
            return static_cast<int>(index);
        }
    }
    return std::nullopt;
}

bool ThemeInfo::isBetOpenedAt(int index, int level) const {
    if (index < 0 || index >= static_cast<int>(betUnlockLevels.size())) {
        return false;
    }
    return isOpenedAt(level) && level >= betUnlockLevels[static_cast<std::size_t>(index)];
}

std::string ThemeInfo::betItemsText() const {
    std::string text;
    for (const double bet : bets) {
        char piece[32];
        std::snprintf(piece, sizeof piece, "%g", bet);
        if (!text.empty()) {
            text += ',';
        }
        text += piece;
    }
    return text;
}

}  // namespace server

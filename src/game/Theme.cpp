/*
 * Builds resource names by putting the theme number between a fixed prefix and suffix, and looks
 * up unlock levels in a table. Names are built for whatever number is given; only the level lookup
 * checks the range.
 */
#include "game/Theme.h"

#include <array>

#include "engine/scene/Sprite.h"

namespace {

// Indexed by theme number minus `kFirstTheme`, so the order matters: theme 1 opens at level 0,
// theme 3 at level 10.
constexpr std::array<int, Theme::kThemeCount> kUnlockLevels = {0, 5, 10, 18, 24, 30};

std::string numbered(const std::string& prefix, int theme, const std::string& suffix) {
    return prefix + std::to_string(theme) + suffix;
}

}  // namespace

std::string Theme::getSpriteFileNameForGameBG(int theme) {
    return numbered("theme-", theme, "-bg.jpg");
}

std::string Theme::getSpriteFileNameForBonusBG(int theme) {
    return numbered("sgame-clown-", theme, ".jpg");
}

std::string Theme::getSpriteFrameNameForBonusItem(int theme, const std::string& item) {
    return numbered("sgame-", theme, "-" + item + ".png");
}

std::string Theme::getSpriteFrameNameForBonusBet(int theme, int n) {
    return numbered("sgame-", theme, "-" + std::to_string(n) + "-s.png");
}

std::string Theme::getBGMName(int theme) {
    return numbered("theme_", theme, "");
}

engine::Sprite* Theme::getSpriteForMenuList(int theme) {
    return engine::Sprite::createWithSpriteFrameName(numbered("theme-", theme, ".png"));
}

engine::Sprite* Theme::getSpriteForTournamentList(int theme) {
    return engine::Sprite::createWithSpriteFrameName(numbered("tournament-", theme, ".png"));
}

int Theme::unlockLv(int theme) {
    if (theme < kFirstTheme || theme >= kFirstTheme + kThemeCount) {
        return 0;
    }
    return kUnlockLevels[static_cast<std::size_t>(theme - kFirstTheme)];
}

// A number outside the themes has unlock level 0 and therefore counts as opened for every level
// from 0 up.
bool Theme::isOpened(int theme, int level) {
    return level >= unlockLv(theme);
}

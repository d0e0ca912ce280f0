#pragma once

#include <string>

namespace engine {
class Sprite;
}  // namespace engine

// The static data of the six slot themes: resource names built from the theme number, the
// lobby and tournament list pictures, and the player level at which each theme opens.
class Theme {
public:
    static constexpr int kFirstTheme = 1;
    static constexpr int kThemeCount = 6;

    Theme() = delete;

    static std::string getSpriteFileNameForGameBG(int theme);
    static std::string getSpriteFileNameForBonusBG(int theme);
    // A picture of the bonus ring in the theme's sheet: an item ("1-l", "7-s"), the box frame
    // ("box"), a lucky box ("lucky1", "lucky2") or a multiplier badge ("box-3", "box-60").
    static std::string getSpriteFrameNameForBonusItem(int theme, const std::string& item);
    static std::string getSpriteFrameNameForBonusBet(int theme, int n);
    // The music played during spins.
    static std::string getBGMName(int theme);
    // New sprites (autoreleased); the caller places and owns them.
    static engine::Sprite* getSpriteForMenuList(int theme);
    static engine::Sprite* getSpriteForTournamentList(int theme);

    // The player level at which `theme` opens; 0 for numbers that name no theme.
    static int unlockLv(int theme);
    static bool isOpened(int theme, int level);
};

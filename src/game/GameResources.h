#pragma once

#include <string>

// What the game scene loads for a theme and releases for all of them: the game's and the
// theme's sheets, the background, the effects and the two musics.
class GameResources {
public:
    static constexpr const char* kGameSheet = "texturegame.plist";
    static constexpr const char* kFreeSpinMusic = "freespin";
    // The landing sounds of the special symbols count up to this number.
    static constexpr int kMaxSymbolEffect = 5;

    GameResources() = delete;

    static void preload(int gid);
    static void releaseAll();
    // "wild_3" and the like: `family` ("wild", "scatter", "bonus") and its count.
    static std::string symbolEffect(const char* family, int n);
};

/*
 * Loads the sheets and sounds of one theme and releases those of all themes. Both directions take
 * the effect names from forEachEffect(), so a name added to one of the arrays is preloaded and
 * unloaded alike.
 */
#include "game/GameResources.h"

#include "device/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/Theme.h"

namespace {

constexpr const char* kEffects[] = {"costcoins", "bet_add", "bet_min", "line_add", "line_min"};
constexpr const char* kResultEffects[] = {"spinresult",  "freespinend", "spinbigwin",
                                          "spinbonusin", "spinfreein",  "spinresultall",
                                          "spinstop"};
constexpr const char* kSymbolFamilies[] = {"bonus", "scatter", "wild"};

std::string themeSheet(int gid) {
    return "texturetheme" + std::to_string(gid) + ".plist";
}

// The effects in the order they are preloaded.
template <typename Each>
void forEachEffect(const Each& each) {
    for (const char* name : kEffects) {
        each(std::string(name));
    }
    // The count is the outer loop: bonus_1, scatter_1, wild_1, then bonus_2 and so on, fifteen
    // names up to wild_5. A higher kMaxSymbolEffect needs the matching sound files.
    for (int n = 1; n <= GameResources::kMaxSymbolEffect; ++n) {
        for (const char* family : kSymbolFamilies) {
            each(GameResources::symbolEffect(family, n));
        }
    }
    for (const char* name : kResultEffects) {
        each(std::string(name));
    }
}

}  // namespace

void GameResources::preload(int gid) {
    engine::SpriteFrameCache& frames = *engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(kGameSheet);
    frames.addSpriteFramesWithFile(themeSheet(gid));
    forEachEffect([](const std::string& name) { AudioEngine::preloadEffect(name.c_str()); });
    AudioEngine::preloadBackgroundMusic(Theme::getBGMName(gid).c_str());
    AudioEngine::preloadBackgroundMusic(kFreeSpinMusic);
}

void GameResources::releaseAll() {
    engine::TextureCache& textures = *engine::TextureCache::getInstance();
    engine::SpriteFrameCache& frames = *engine::SpriteFrameCache::getInstance();
    // No gid is passed in or remembered, so each theme of the range is released, whether it was
    // loaded or not. The range starts at kFirstTheme and ends one before kFirstTheme +
    // kThemeCount.
    for (int gid = Theme::kFirstTheme; gid < Theme::kFirstTheme + Theme::kThemeCount; ++gid) {
        textures.removeTextureForKey(Theme::getSpriteFileNameForGameBG(gid));
        frames.removeSpriteFramesFromFile(themeSheet(gid));
    }
    frames.removeSpriteFramesFromFile(kGameSheet);
    forEachEffect([](const std::string& name) { AudioEngine::unloadEffect(name.c_str()); });
}

std::string GameResources::symbolEffect(const char* family, int n) {
    return std::string(family) + "_" + std::to_string(n);
}

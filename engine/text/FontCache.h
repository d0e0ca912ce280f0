#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <tuple>

#include "engine/text/FontFace.h"

struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace engine {

// Open SDL_ttf fonts by face and outline, so that labels share them. Each open font holds about
// 2.5 MB of FreeType tables for a CJK collection, so one font serves every size of its face:
// get() sets the size asked for, which holds until the next get() of that face and outline at
// another size (callers use a font before asking for the next). The least recently used font
// is closed when more than `kCapacity` are open; a font stays valid while fewer than
// `kCapacity` other fonts are asked for. Main thread only.
class FontCache {
public:
    static constexpr std::size_t kCapacity = 32;

    static FontCache& getInstance();
    // Closes every font and shuts SDL_ttf down.
    static void destroyInstance();

    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The face at `pixelSize` pixels per em, drawn as an outline of `outlinePixels` (0: the
    // glyphs themselves); null when the file cannot be opened or the size not set.
    _TTF_Font* get(const FontFace& face, int pixelSize, int outlinePixels);

private:
    using Key = std::tuple<std::string, int, int>;
    struct Entry {
        _TTF_Font* font = nullptr;
        int pixelSize = 0;  // 0 after a size that could not be set
        std::list<Key>::iterator use;
    };

    FontCache();
    ~FontCache();

    _TTF_Font* open(Key key, const FontFace& face, int pixelSize, int outlinePixels);
    void evictLeastRecentlyUsed();

    bool initialised_ = false;
    std::map<Key, Entry> fonts_;
    std::list<Key> uses_;  // most recent last
};

}  // namespace engine

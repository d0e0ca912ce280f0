/*
 * Shares open fonts through a map keyed by face and outline, with a list that keeps the same keys
 * in order of use. A hit in get() moves to the list's end and is resized if needed; a miss goes to
 * open(), which evicts from the front when full. Both containers must change together.
 */
#include "engine/text/FontCache.h"

#include <iterator>
#include <utility>

#include <SDL_ttf.h>

namespace engine {
namespace {

FontCache* instance = nullptr;

}  // namespace

FontCache& FontCache::getInstance() {
    if (!instance) {
        instance = new FontCache();
    }
    return *instance;
}

void FontCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

FontCache::FontCache() : initialised_(TTF_Init() == 0) {}

FontCache::~FontCache() {
    for (auto& [key, entry] : fonts_) {
        TTF_CloseFont(entry.font);
    }
    if (initialised_) {
        TTF_Quit();
    }
}

TTF_Font* FontCache::get(const FontFace& face, int pixelSize, int outlinePixels) {
    if (!initialised_ || pixelSize <= 0) {
        return nullptr;
    }
    Key key{face.path, face.index, outlinePixels};
    const auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        return open(std::move(key), face, pixelSize, outlinePixels);
    }
    Entry& entry = found->second;
    // Splicing relinks the node without invalidating its iterator, so entry.use stays valid.
    uses_.splice(uses_.end(), uses_, entry.use);
    if (entry.pixelSize != pixelSize) {
        const bool sized = TTF_SetFontSize(entry.font, pixelSize) == 0;
        // Zero matches no accepted size, so the next get() sets the size again.
        entry.pixelSize = sized ? pixelSize : 0;
        if (!sized) {
            return nullptr;
        }
    }
    return entry.font;
}

TTF_Font* FontCache::open(Key key, const FontFace& face, int pixelSize, int outlinePixels) {
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!font) {
        return nullptr;
    }
    TTF_SetFontOutline(font, outlinePixels);
    // Evicting only after a successful open means a bad file costs no cached font.
    if (fonts_.size() >= kCapacity) {
        evictLeastRecentlyUsed();
    }
    uses_.push_back(key);
    fonts_.emplace(std::move(key), Entry{font, pixelSize, std::prev(uses_.end())});
    return font;
}

void FontCache::evictLeastRecentlyUsed() {
    const auto oldest = fonts_.find(uses_.front());
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
    uses_.pop_front();
}

}  // namespace engine

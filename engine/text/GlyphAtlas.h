#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/text/FontFace.h"

struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace engine {

class GlyphAtlasPage;

// The glyphs every label draws, rasterised once per face, size, outline and code point with
// SDL_ttf and packed into shared pages, so that labels draw from the same textures and batch.
// A full page starts another; a page lives while a label's quads use it. Main thread only.
class GlyphAtlas {
public:
    // Pixels per side of a page; a glyph too large for one gets a page of its own size.
    static constexpr int kPageSize = 1024;

    // Where a glyph lies and how it sits on its line, in pixels. A glyph is placed as SDL_ttf
    // lays out a line: its picture starts `min(0, minX)` from the pen, whose top is the line's;
    // `inkLeft` and `inkTop` give the drawn part within that picture.
    struct Glyph {
        GlyphAtlasPage* page = nullptr;  // null: nothing to draw (a space, or no page to be had)
        int atlasX = 0;
        int atlasY = 0;
        int width = 0;
        int height = 0;
        int inkLeft = 0;
        int inkTop = 0;
        int minX = 0;
        int advance = 0;
    };
    // A font as the atlas knows it: the face at a size and outline.
    struct Font {
        _TTF_Font* font = nullptr;
        std::uint32_t id = 0;
    };

    static GlyphAtlas& getInstance();

    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The font, or a null `font` when the face cannot be opened.
    Font font(const FontFace& face, int pixelSize, int outlinePixels);
    // The glyph, rasterised and packed first if needed; valid until the next call.
    const Glyph& glyph(const Font& font, char32_t codePoint);
    // How far the pen moves beyond `first`'s advance before `second`, as SDL_ttf's own line
    // layout (with its shaping) places the pair.
    int kerning(const Font& font, char32_t first, char32_t second);

    std::size_t pageCount() const { return pages_.size(); }
    // Called by a page that goes away.
    void forgetPage(const GlyphAtlasPage* page);

private:
    GlyphAtlas() = default;

    Glyph rasterize(_TTF_Font* font, char32_t codePoint);
    GlyphAtlasPage* pageWithRoom(int width, int height, int& x, int& y);

    std::map<std::tuple<std::string, int, int, int>, std::uint32_t> fontIds_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;  // by font id and code point
    std::unordered_map<std::uint64_t, int> kernings_;  // by font id and the pair's glyphs
    std::vector<GlyphAtlasPage*> pages_;               // not owned; the newest last
};

}  // namespace engine

/*
 * Rasterizes each glyph on first use and packs its inked pixels into shared pages. font() pairs an
 * open font with a numeric id, glyph() and kerning() cache their results under that id, and
 * rasterize() finds space through pageWithRoom(). The underlying font is shared between sizes, so
 * a Font must be used before another size of the same face and outline is asked for.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <memory>
#include <string>

#include <SDL_ttf.h>

#include "engine/base/Log.h"
#include "engine/text/FontCache.h"
#include "engine/text/GlyphAtlasPage.h"

namespace engine {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The leading byte tells the length, and each following byte carries six bits. U+20AC takes the
// three-byte branch and gives E2 82 AC.
std::string encodeUtf8(char32_t codePoint) {
    std::string text;
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return text;
}

// A text that cannot be measured counts as zero wide.
int widthOf(TTF_Font* font, const std::string& text) {
    int width = 0;
    int height = 0;
    return TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0 ? width : 0;
}

// The id fills the upper 32 bits and the code point the lower, so two pairs cannot share a key:
// font 3 with 'A' gives 0x300000041.
std::uint64_t glyphKey(std::uint32_t font, char32_t codePoint) {
    return (static_cast<std::uint64_t>(font) << 32) | codePoint;
}

// The alpha of SDL_ttf's straight-alpha ARGB8888 picture, one byte per pixel.
std::vector<std::uint8_t> coverageOf(const SDL_Surface& surface) {
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(surface.w) *
                                       static_cast<std::size_t>(surface.h));
    for (int row = 0; row < surface.h; ++row) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows. The result has
        // no padding, so its stride is the width.
        const auto* source = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface.pixels) +
            static_cast<std::ptrdiff_t>(row) * surface.pitch);
        for (int column = 0; column < surface.w; ++column) {
            coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(surface.w) +
                     static_cast<std::size_t>(column)] =
                static_cast<std::uint8_t>(source[column] >> 24);
        }
    }
    return coverage;
}

}  // namespace

GlyphAtlas& GlyphAtlas::getInstance() {
    // Never destroyed, so that a page released during the program's exit still finds it.
    static GlyphAtlas* const atlas = new GlyphAtlas();
    return *atlas;
}

GlyphAtlas::Font GlyphAtlas::font(const FontFace& face, int pixelSize, int outlinePixels) {
    TTF_Font* font = FontCache::getInstance().get(face, pixelSize, outlinePixels);
    const auto key = std::make_tuple(face.path, face.index, pixelSize, outlinePixels);
    // An existing key keeps its id; a new one gets the next number, starting at 1. The pixel size
    // is part of this key although FontCache leaves it out of its own, so that sizes sharing one
    // open font do not share glyphs.
    const auto found = fontIds_.try_emplace(key, static_cast<std::uint32_t>(fontIds_.size() + 1));
    return {font, found.first->second};
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(const Font& font, char32_t codePoint) {
    const std::uint64_t key = glyphKey(font.id, codePoint);
    auto found = glyphs_.find(key);
    if (found == glyphs_.end()) {
        // A glyph without ink, such as a space, is stored too, so it is not rasterized at every
        // use.
        found = glyphs_.emplace(key, rasterize(font.font, codePoint)).first;
    }
    return found->second;
}

int GlyphAtlas::kerning(const Font& font, char32_t first, char32_t second) {
    // Code points end at 0x10FFFF and fit in 21 bits, so the two characters and the id occupy
    // separate bits as long as the id stays below 2^22.
    const std::uint64_t key = (static_cast<std::uint64_t>(font.id) << 42) ^
                              (static_cast<std::uint64_t>(first) << 21) ^ second;
    const auto found = kernings_.find(key);
    if (found != kernings_.end()) {
        return found->second;
    }
    // The pair's width less the second glyph's alone and the first one's advance, with the
    // pictures' left overhangs taken out.
    const Glyph& a = glyph(font, first);
    const int firstMinX = std::min(0, a.minX);
    const int firstAdvance = a.advance;
    const int secondMinX = std::min(0, glyph(font, second).minX);
    const int pair = widthOf(font.font, encodeUtf8(first) + encodeUtf8(second));
    const int alone = widthOf(font.font, encodeUtf8(second));
    // With a pair width of 18, the second glyph alone 10, an advance of 9 and no overhangs, the
    // result is 18 - 10 - 9 = -1: the second glyph moves one pixel closer.
    const int kerning = pair - alone + firstMinX - secondMinX - firstAdvance;
    kernings_.emplace(key, kerning);
    return kerning;
}

GlyphAtlas::Glyph GlyphAtlas::rasterize(TTF_Font* font, char32_t codePoint) {
    Glyph glyph;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    TTF_GlyphMetrics32(font, codePoint, &glyph.minX, &maxX, &minY, &maxY, &glyph.advance);
    const SurfacePointer surface(
        TTF_RenderUTF8_Blended(font, encodeUtf8(codePoint).c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) {
        return glyph;
    }
    const std::vector<std::uint8_t> coverage = coverageOf(*surface);
    // The box starts inside out, so the first inked pixel sets all four sides, and `right` stays
    // at -1 when there is none.
    int left = surface->w;
    int right = -1;
    int top = surface->h;
    int bottom = -1;
    for (int row = 0; row < surface->h; ++row) {
        for (int column = 0; column < surface->w; ++column) {
            if (coverage[static_cast<std::size_t>(row * surface->w + column)] != 0) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        }
    }
    // Nothing to store: the glyph keeps its advance but has no page.
    if (right < 0) {
        return glyph;
    }
    glyph.inkLeft = left;
    glyph.inkTop = top;
    // Both edges are inclusive, hence the added one: ink in columns 2 to 6 is 5 wide.
    glyph.width = right - left + 1;
    glyph.height = bottom - top + 1;
    glyph.page = pageWithRoom(glyph.width, glyph.height, glyph.atlasX, glyph.atlasY);
    if (!glyph.page) {
        return glyph;
    }
    // The source starts at the box's first pixel but keeps the full picture's stride. With a
    // surface 10 wide, top 3 and left 2, it starts at byte 32 and each next row is 10 further.
    glyph.page->write({glyph.atlasX, glyph.atlasY}, glyph.width, glyph.height,
                      coverage.data() + top * surface->w + left, surface->w);
    return glyph;
}

GlyphAtlasPage* GlyphAtlas::pageWithRoom(int width, int height, int& x, int& y) {
    // Goes from the newest page back, since a page is added only when none of the earlier ones had
    // room.
    for (auto page = pages_.rbegin(); page != pages_.rend(); ++page) {
        if (const auto slot = (*page)->reserve(width, height)) {
            x = slot->x;
            y = slot->y;
            return *page;
        }
    }
    // The side grows with a glyph larger than kPageSize, so that such a glyph is not bound to the
    // usual page size.
    GlyphAtlasPage* page = GlyphAtlasPage::create(std::max({kPageSize, width, height}));
    if (!page) {
        Log::warning("text", "no texture for another glyph atlas page");
        return nullptr;
    }
    pages_.push_back(page);
    const auto slot = page->reserve(width, height);
    x = slot->x;
    y = slot->y;
    return page;
}

void GlyphAtlas::forgetPage(const GlyphAtlasPage* page) {
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    // Glyphs on the page must go with it, or they would keep pointing at it; the next glyph() call
    // rasterizes them again. Kernings stay, as they hold only distances.
    std::erase_if(glyphs_, [page](const auto& entry) { return entry.second.page == page; });
}

}  // namespace engine

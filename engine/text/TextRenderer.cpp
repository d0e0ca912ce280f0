/*
 * Lays text out with SDL_ttf, then turns the block into either a picture or a list of atlas
 * glyphs. layout comes first: it breaks the lines, sizes the block and shares the colour runs
 * among the lines; rasterize and placeGlyphs take its result and need the same style and box. Both
 * walk the lines through forEachLine, so they share one alignment arithmetic. Both make an outline
 * pass at inset 0, if there is an outline, before a fill pass shifted by the outline's width.
 */
#include "engine/text/TextRenderer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "engine/text/FontCache.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

int measure(TTF_Font* font, std::string_view text) {
    int width = 0;
    int height = 0;
    // SDL_ttf takes a null-terminated string and a view need not end in a null, hence the copy. A
    // failed measurement counts as width 0.
    const std::string terminated(text);
    return TTF_SizeUTF8(font, terminated.c_str(), &width, &height) == 0 ? width : 0;
}

// A picture being composed: RGBA, premultiplied, top row first.
class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4) {}

    // Draws a straight-alpha ARGB8888 surface (SDL_ttf's blended output) over the canvas with
    // its top left at (left, top); what falls outside is cut off.
    void drawOver(const SDL_Surface& surface, int left, int top) {
        // Clips the surface to the canvas in the surface's own coordinates. A 30 pixel wide
        // surface at left -5 on a 100 pixel canvas draws columns 5 to 29, the first of them at
        // canvas column 0.
        const int firstRow = std::max(0, -top);
        const int endRow = std::min(surface.h, height_ - top);
        const int firstColumn = std::max(0, -left);
        const int endColumn = std::min(surface.w, width_ - left);
        for (int row = firstRow; row < endRow; ++row) {
            // The pitch is in bytes and may exceed width * 4, so the row's address is worked out
            // in bytes before the cast to pixels.
            const auto* source = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface.pixels) +
                static_cast<std::ptrdiff_t>(row) * surface.pitch);
            std::uint8_t* destination = pixelAt(left + firstColumn, top + row);
            for (int column = firstColumn; column < endColumn; ++column, destination += 4) {
                blendPixel(source[column], destination);
            }
        }
    }

    // Callable only on an rvalue, because it moves the pixels out and leaves the canvas spent.
    Image toImage() && { return Image(width_, height_, std::move(pixels_)); }

private:
    std::uint8_t* pixelAt(int x, int y) {
        return pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    }

    // x / 255, rounded, for x up to 255 * 255.
    static std::uint32_t divideBy255(std::uint32_t x) {
        // Replaces a division with shifts. For x = 128 * 255 = 32640 the sum is 32768 + 128 =
        // 32896, and the shift gives 128.
        return (x + 128u + ((x + 128u) >> 8)) >> 8;
    }

    // Source-over blending that premultiplies the source on the way. White at alpha 128 over
    // opaque black gives colour 128 + 0 = 128 and alpha 128 + 127 = 255.
    static void blendPixel(std::uint32_t argb, std::uint8_t* destination) {
        const std::uint32_t alpha = argb >> 24;
        if (alpha == 0) {
            return;
        }
        const std::uint32_t red = (argb >> 16) & 0xFFu;
        const std::uint32_t green = (argb >> 8) & 0xFFu;
        const std::uint32_t blue = argb & 0xFFu;
        // An opaque pixel replaces what is below it, as the general formula would, without the
        // multiplications.
        if (alpha == 255) {
            destination[0] = static_cast<std::uint8_t>(red);
            destination[1] = static_cast<std::uint8_t>(green);
            destination[2] = static_cast<std::uint8_t>(blue);
            destination[3] = 255;
            return;
        }
        const std::uint32_t keep = 255u - alpha;
        // The fourth entry is 255 so that alpha goes through the same formula as the colours: 255
        // * alpha / 255 is alpha itself. The two rounded terms cannot exceed alpha + keep = 255,
        // so the byte does not overflow.
        const std::uint32_t source[4] = {red, green, blue, 255u};
        for (int channel = 0; channel < 4; ++channel) {
            destination[channel] = static_cast<std::uint8_t>(
                divideBy255(source[channel] * alpha) + divideBy255(destination[channel] * keep));
        }
    }

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

// In a box of 100, a line of 60 starts at 20 when centred and at 40 when right-aligned. A line
// wider than the box gives a negative start for both.
int lineLeft(const TextBox& box, int boxWidth, int lineWidth) {
    switch (box.horizontal) {
        case TextHAlignment::Left:
            return 0;
        case TextHAlignment::Center:
            return (boxWidth - lineWidth) / 2;
        case TextHAlignment::Right:
            return boxWidth - lineWidth;
    }
    return 0;
}

// Text taller than the box gives a negative top: centred text then overflows at both ends,
// bottom-aligned text at the top only.
int blockTop(const TextBox& box, int boxHeight, int textHeight) {
    switch (box.vertical) {
        case TextVAlignment::Top:
            return 0;
        case TextVAlignment::Center:
            return (boxHeight - textHeight) / 2;
        case TextVAlignment::Bottom:
            return boxHeight - textHeight;
    }
    return 0;
}

SurfacePointer renderLine(TTF_Font* font, const std::string& text, const Color4B& color) {
    const SDL_Color sdlColor{color.r, color.g, color.b, color.a};
    // SDL_ttf returns null on failure, so callers test the pointer before drawing.
    return SurfacePointer(TTF_RenderUTF8_Blended(font, text.c_str(), sdlColor));
}

// The parts of `runs` that fall on the bytes [offset, offset + length), relative to offset.
std::vector<TextRun> runsWithin(std::span<const TextRun> runs, std::size_t offset,
                                std::size_t length) {
    std::vector<TextRun> within;
    for (const TextRun& run : runs) {
        // Intersects the run with the line. A run [3, 8) on a line at offset 5 with 5 bytes
        // becomes [0, 3); a run that only touches the line's edge comes out empty and is dropped.
        const std::size_t begin = std::max(run.begin, offset);
        const std::size_t end = std::min(run.end, offset + length);
        if (begin < end) {
            within.push_back({begin - offset, end - offset, run.color});
        }
    }
    return within;
}

// The line cut into pieces that cover it in order: its runs, and the bytes between them in
// `color`.
std::vector<TextRun> piecesOf(const TextLine& line, const Color4B& color) {
    std::vector<TextRun> pieces;
    std::size_t position = 0;
    // Relies on the runs being in order and apart. A 10 byte line with one run [2, 5) becomes [0,
    // 2), [2, 5) and [5, 10).
    for (const TextRun& run : line.runs) {
        if (run.begin > position) {
            pieces.push_back({position, run.begin, color});
        }
        pieces.push_back(run);
        position = run.end;
    }
    if (position < line.text.size()) {
        pieces.push_back({position, line.text.size(), color});
    }
    return pieces;
}

// Draws the line from `left`, each piece in its colour where the text before it ends.
void drawLine(Canvas& canvas, const TextLine& line, TTF_Font* font, const Color4B& color,
              bool withRuns, int left, int top) {
    // A line in a single colour is rendered whole, in one call. The outline pass has withRuns
    // false and so keeps one colour whatever the runs say.
    if (!withRuns || line.runs.empty()) {
        if (const SurfacePointer surface = renderLine(font, line.text, color)) {
            canvas.drawOver(*surface, left, top);
        }
        return;
    }
    for (const TextRun& piece : piecesOf(line, color)) {
        const std::string text = line.text.substr(piece.begin, piece.end - piece.begin);
        if (const SurfacePointer surface = renderLine(font, text, piece.color)) {
            canvas.drawOver(
                *surface, left + measure(font, std::string_view(line.text).substr(0, piece.begin)),
                top);
        }
    }
}

// Calls `atLine(line, left, top)` with where each line of the block starts in the box, shifted
// right and down by `inset`.
template <typename AtLine>
void forEachLine(const TextBlock& block, const TextBox& box, int outlinePixels, int inset,
                 AtLine atLine) {
    // The outline adds its width once above and once below the whole block, not per line: 3 lines
    // with a skip of 20 and an outline of 2 make 64.
    const int textHeight =
        static_cast<int>(block.lines.size()) * block.lineSkip + 2 * outlinePixels;
    const int top = blockTop(box, block.height, textHeight);
    for (std::size_t index = 0; index < block.lines.size(); ++index) {
        const TextLine& line = block.lines[index];
        // line.width was measured without an outline, so both sides are added here before
        // aligning.
        const int left = lineLeft(box, block.width, line.width + 2 * outlinePixels);
        atLine(line, left + inset, top + static_cast<int>(index) * block.lineSkip + inset);
    }
}

// Draws every line in one font, shifted right and down by `inset`: in `color`, or with
// `withRuns` its runs in theirs.
void drawLines(Canvas& canvas, const TextBlock& block, const TextBox& box, int outlinePixels,
               TTF_Font* font, const Color4B& color, bool withRuns, int inset) {
    forEachLine(block, box, outlinePixels, inset, [&](const TextLine& line, int left, int top) {
        // An empty line has nothing to render but keeps its height, since forEachLine places lines
        // by index.
        if (!line.text.empty()) {
            drawLine(canvas, line, font, color, withRuns, left, top);
        }
    });
}

// The colour of the byte at `offset` of the line: its run's, or `color`.
Color4B colorAt(const TextLine& line, std::size_t offset, const Color4B& color) {
    for (const TextRun& run : line.runs) {
        if (offset >= run.begin && offset < run.end) {
            return run.color;
        }
    }
    return color;
}

// Places one line in one font from (left, top) as SDL_ttf draws it: every glyph's picture where
// the pen stands (after the pair's kerning), moved right by the line's left overhang.
void placeLine(std::vector<PlacedGlyph>& placed, const TextLine& line, const GlyphAtlas::Font& font,
               const Color4B& color, bool withRuns, int left, int top) {
    GlyphAtlas& atlas = GlyphAtlas::getInstance();
    struct Pen {
        char32_t codePoint;
        std::size_t offset;
        int x;
    };
    std::vector<Pen> pens;
    int x = 0;
    int overhang = 0;
    char32_t previous = 0;
    // decodeUtf8 moves position past each character, which is why the loop header has no step.
    for (std::size_t position = 0; position < line.text.size();) {
        const std::size_t offset = position;
        const char32_t codePoint = decodeUtf8(line.text, position);
        if (!pens.empty()) {
            x += atlas.kerning(font, previous, codePoint);
        }
        const GlyphAtlas::Glyph& glyph = atlas.glyph(font, codePoint);
        // Tracks how far any glyph reaches left of the line's start; it begins at 0 and so is
        // never positive. Its final value is known only after the last glyph, which is why placing
        // needs a second pass.
        overhang = std::min(overhang, x + glyph.minX);
        pens.push_back({codePoint, offset, x});
        x += glyph.advance;
        previous = codePoint;
    }
    for (const Pen& pen : pens) {
        const GlyphAtlas::Glyph& glyph = atlas.glyph(font, pen.codePoint);
        // No page means no picture to place; the glyph's advance is already in the later pens'
        // positions.
        if (!glyph.page) {
            continue;
        }
        placed.push_back({glyph.page, glyph.atlasX, glyph.atlasY, glyph.width, glyph.height,
                          left - overhang + pen.x + std::min(0, glyph.minX) + glyph.inkLeft,
                          top + glyph.inkTop, withRuns ? colorAt(line, pen.offset, color) : color});
    }
}

// Places every line in one font, shifted right and down by `inset`, as `drawLines` draws them.
void placeLines(std::vector<PlacedGlyph>& placed, const TextBlock& block, const TextBox& box,
                int outlinePixels, const GlyphAtlas::Font& font, const Color4B& color,
                bool withRuns, int inset) {
    forEachLine(block, box, outlinePixels, inset, [&](const TextLine& line, int left, int top) {
        placeLine(placed, line, font, color, withRuns, left, top);
    });
}

}  // namespace

std::optional<TextBlock> TextRenderer::layout(std::string_view text, const TextStyle& style,
                                              const TextBox& box, std::span<const TextRun> colors) {
    TTF_Font* font = FontCache::getInstance().get(style.face, style.pixelSize, 0);
    if (!font) {
        return std::nullopt;
    }
    const int outline = std::max(0, style.outlinePixels);
    // The breaker takes 0 as no limit, so a box narrower than its outline must not reach 0: a
    // width of 6 with an outline of 4 gives -2, raised to 1.
    const int wrapWidth = box.width > 0 ? std::max(1, box.width - 2 * outline) : 0;
    const LineBreaker breaker([font](std::string_view run) { return measure(font, run); },
                              wrapWidth, box.breakAnywhere);
    TextBlock block;
    block.lines = breaker.breakText(text);
    block.lineSkip = TTF_FontLineSkip(font);
    int widest = 0;
    for (TextLine& line : block.lines) {
        widest = std::max(widest, line.width);
        // Offsets refer to the unbroken text, so a run that spans a break is split between its
        // lines.
        line.runs = runsWithin(colors, line.offset, line.text.size());
    }
    const bool empty = block.lines.empty();
    // A size set in the box wins even when the lines exceed it. Otherwise the block fits its
    // lines, and text without lines gets 0, which rasterize answers with nullopt.
    block.width = box.width > 0 ? box.width : (empty ? 0 : widest + 2 * outline);
    block.height =
        box.height > 0
            ? box.height
            : (empty ? 0 : static_cast<int>(block.lines.size()) * block.lineSkip + 2 * outline);
    return block;
}

std::optional<Image> TextRenderer::rasterize(const TextBlock& block, const TextStyle& style,
                                             const TextBox& box) {
    if (block.width <= 0 || block.height <= 0) {
        return std::nullopt;
    }
    const int outline = std::max(0, style.outlinePixels);
    TTF_Font* fill = FontCache::getInstance().get(style.face, style.pixelSize, 0);
    // Null here means either no outline wanted or a font that failed to open; the test below tells
    // them apart by the outline width.
    TTF_Font* stroke =
        outline > 0 ? FontCache::getInstance().get(style.face, style.pixelSize, outline) : nullptr;
    if (!fill || (outline > 0 && !stroke)) {
        return std::nullopt;
    }
    Canvas canvas(block.width, block.height);
    if (stroke) {
        drawLines(canvas, block, box, outline, stroke, style.outlineColor, false, 0);
    }
    // The outline font's glyphs are larger by the outline's width on every side, so the fill moves
    // right and down by that much to sit in their middle.
    drawLines(canvas, block, box, outline, fill, style.color, true, outline);
    return std::move(canvas).toImage();
}

std::vector<PlacedGlyph> TextRenderer::placeGlyphs(const TextBlock& block, const TextStyle& style,
                                                   const TextBox& box) {
    std::vector<PlacedGlyph> placed;
    const int outline = std::max(0, style.outlinePixels);
    GlyphAtlas& atlas = GlyphAtlas::getInstance();
    const GlyphAtlas::Font fill = atlas.font(style.face, style.pixelSize, 0);
    const GlyphAtlas::Font stroke =
        outline > 0 ? atlas.font(style.face, style.pixelSize, outline) : GlyphAtlas::Font{};
    if (!fill.font || (outline > 0 && !stroke.font)) {
        return placed;
    }
    if (stroke.font) {
        placeLines(placed, block, box, outline, stroke, style.outlineColor, false, 0);
    }
    placeLines(placed, block, box, outline, fill, style.color, true, outline);
    return placed;
}

}  // namespace engine

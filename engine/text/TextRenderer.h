#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "engine/text/PlacedGlyph.h"
#include "engine/text/TextBlock.h"
#include "engine/text/TextStyle.h"

namespace engine {

// Lays a text out in a box and draws it into a picture with SDL_ttf, or places its glyphs: the
// outline in its colour first (TTF_SetFontOutline), the glyphs over it in the text colour or the
// colour of the run they belong to, each line placed by the box's alignments.
class TextRenderer {
public:
    // Nullopt when the style's face cannot be opened at its size. `colors` are runs of `text`
    // in their own colours, in order and apart (the rest takes the style's colour); each line
    // gets its share of them. Colours never change where lines break.
    static std::optional<TextBlock> layout(std::string_view text, const TextStyle& style,
                                           const TextBox& box,
                                           std::span<const TextRun> colors = {});
    // The block as a picture of its size (premultiplied alpha); nullopt for an empty box or
    // when the face cannot be opened. Labels draw through placeGlyphs; this is SDL_ttf's own
    // drawing, which the placement follows, for pictures of text made outside a scene.
    static std::optional<Image> rasterize(const TextBlock& block, const TextStyle& style,
                                          const TextBox& box);
    // The block's glyphs from the shared `GlyphAtlas`, placed where `rasterize` draws them and
    // in its order (the outline of every line first, then the glyphs); empty when the face
    // cannot be opened.
    static std::vector<PlacedGlyph> placeGlyphs(const TextBlock& block, const TextStyle& style,
                                                const TextBox& box);
};

}  // namespace engine

#pragma once

#include <optional>
#include <string_view>

#include "engine/render/Image.h"
#include "engine/text/TextBlock.h"
#include "engine/text/TextStyle.h"

namespace engine {

// Lays a text out in a box and draws it into a picture with SDL_ttf: the outline in its colour
// first (TTF_SetFontOutline), the glyphs in the text colour over it, each line placed by the
// box's alignments.
class TextRenderer {
public:
    // Nullopt when the style's face cannot be opened at its size.
    static std::optional<TextBlock> layout(std::string_view text, const TextStyle& style,
                                           const TextBox& box);
    // The block as a picture of its size (premultiplied alpha); nullopt for an empty box or
    // when the face cannot be opened.
    static std::optional<Image> rasterize(const TextBlock& block, const TextStyle& style,
                                          const TextBox& box);
};

}  // namespace engine

#pragma once

#include <string>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "tools/contentgen/RecipeValue.h"

namespace contentgen {

class Painter;

// Text layers through pango: "text" (Noto Sans or Serif CJK, gradient fill, outline, shrink to
// fit), "emoji" (Noto Color Emoji, scaled to an ink height) and "glyphs" (a row of characters
// each centred in its cell, the character maps of the digit fonts). One per thread: pango's
// layouts are not shared between threads.
class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool draw(Painter& painter, cairo_t* cairo, const RecipeValue& layer, const std::string& type);
    // Glyphs of `text` the fonts do not have (a check for recipes that name missing emoji).
    int unknownGlyphs(const std::string& text, bool emoji);

private:
    PangoLayout* layoutFor(cairo_t* cairo, const std::string& text, const std::string& family,
                           PangoWeight weight, double size);
    bool drawText(Painter& painter, cairo_t* cairo, const RecipeValue& layer);
    bool drawEmoji(Painter& painter, cairo_t* cairo, const RecipeValue& layer);
    bool drawGlyphs(Painter& painter, cairo_t* cairo, const RecipeValue& layer);
    bool drawLine(Painter& painter, cairo_t* cairo, const RecipeValue& layer,
                  const std::string& text, double x, double y, double maxWidth);

    cairo_surface_t* measureSurface_;
    cairo_t* measureContext_;
};

}  // namespace contentgen

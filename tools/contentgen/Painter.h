#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include <cairo.h>

#include "tools/contentgen/Expression.h"
#include "tools/contentgen/Palette.h"
#include "tools/contentgen/PictureRecipe.h"
#include "tools/contentgen/Raster.h"
#include "tools/contentgen/RecipeValue.h"

namespace contentgen {

class TextRenderer;

// A rectangle in points: x, y of the top-left corner (y grows downwards while drawing).
struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Draws the layers of a picture recipe with cairo at one scale (1 for "hd", 2 for "fhd"): the
// same vector recipe gives both resolutions. Layer types: rect, ellipse, polygon, line, star,
// rays, ring, glow, gloss, sparkles, text, emoji, glyphs, wheel, mascot, group and use (a
// template); see docs/content.md.
class Painter {
public:
    using Templates = std::map<std::string, RecipeValue, std::less<>>;

    Painter(const Palette& palette, const Templates& templates, TextRenderer& text);

    // The picture at `scale`, or nullopt with `error` set.
    std::optional<Raster> paint(const PictureRecipe& recipe, double scale, std::string& error);

    // The shared helpers of the layer painters.
    std::optional<double> number(const RecipeValue& layer, std::string_view key, double fallback);
    std::optional<std::array<double, 2>> point(const RecipeValue& layer, std::string_view key,
                                               std::array<double, 2> fallback);
    std::optional<Box> box(const RecipeValue& layer);
    std::optional<Rgba> color(const RecipeValue& value);
    // Sets the source to a fill (colour or gradient) laid over `area`.
    bool setSource(cairo_t* cairo, const RecipeValue& fill, const Box& area);
    // Fills and strokes the current path with the layer's "fill", "stroke" and "lineWidth".
    bool fillAndStroke(cairo_t* cairo, const RecipeValue& layer, const Box& area);
    bool fail(const std::string& message);
    const Box& canvas() const { return canvas_; }
    double scale() const { return scale_; }
    TextRenderer& text() { return text_; }

private:
    bool drawLayers(cairo_t* cairo, const RecipeValue& layers);
    bool drawLayer(cairo_t* cairo, const RecipeValue& layer);
    bool drawLayerBody(cairo_t* cairo, const RecipeValue& layer);
    bool drawWithShadow(cairo_t* cairo, const RecipeValue& layer, const RecipeValue& shadow);
    bool drawGroup(cairo_t* cairo, const RecipeValue& layer);
    bool drawTemplate(cairo_t* cairo, const RecipeValue& layer);
    bool drawInBox(cairo_t* cairo, const Box& area, const RecipeValue& layers, bool clip,
                   double radius);
    std::optional<double> evaluate(const std::string& text);

    const Palette& palette_;
    const Templates& templates_;
    TextRenderer& text_;
    Box canvas_;
    double scale_ = 1;
    int depth_ = 0;
    std::string error_;
};

}  // namespace contentgen

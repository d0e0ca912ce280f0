#pragma once

#include <string>

#include <cairo.h>

#include "tools/contentgen/RecipeValue.h"

namespace contentgen {

class Painter;
struct Box;

// The geometric layer types of a picture recipe: rect, ellipse, polygon, line, star, rays,
// ring, glow, gloss and sparkles.
class ShapeLayers {
public:
    static bool handles(const std::string& type);
    static bool draw(Painter& painter, cairo_t* cairo, const RecipeValue& layer,
                     const std::string& type);
    static void roundedRectangle(cairo_t* cairo, const Box& area, double radius);
};

}  // namespace contentgen

#pragma once

#include <cairo.h>

#include "tools/contentgen/RecipeValue.h"

namespace contentgen {

class Painter;

// The prize wheel: "n" sectors (sector k centred at (k + 0.5) x 360 / n degrees clockwise from
// the top), alternating "colors", a "labels" text per sector written along its radius, a rim.
class WheelLayer {
public:
    static bool draw(Painter& painter, cairo_t* cairo, const RecipeValue& layer);
};

}  // namespace contentgen

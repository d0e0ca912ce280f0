#pragma once

#include <cairo.h>

#include "tools/contentgen/Palette.h"

namespace contentgen {

// A soft drop shadow under an already drawn layer (the pattern of a pushed group).
class ShadowEffect {
public:
    // Paints `shade` through the blurred alpha of `body`, offset by (dx, dy) points.
    static void paintShadow(cairo_t* cairo, cairo_pattern_t* body, double dx, double dy,
                            double blurPixels, const Rgba& shade);
};

}  // namespace contentgen

#pragma once

#include <cairo.h>

#include "tools/contentgen/RecipeValue.h"

namespace contentgen {

class Painter;

// The game's hostess: a waving lucky cat holding a gold coin, drawn from curves into "box".
// "body" and "accent" colour it, "pose" "wave" or "cheer" raises one paw or both.
class Mascot {
public:
    static bool draw(Painter& painter, cairo_t* cairo, const RecipeValue& layer);
};

}  // namespace contentgen

#pragma once

#include <string>

#include "tools/contentgen/RecipeValue.h"

namespace contentgen {

// One picture to draw: its output name, its size in points and its layers, all variables of
// its family already substituted.
struct PictureRecipe {
    std::string name;
    double width = 0;
    double height = 0;
    RecipeValue layers;
    // Where the recipe came from, for error messages.
    std::string origin;
};

}  // namespace contentgen

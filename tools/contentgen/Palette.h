#pragma once

#include <map>
#include <optional>
#include <string>

#include "tools/contentgen/RecipeValue.h"

namespace contentgen {

struct Rgba {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};

// The named colours of the visual identity (content/palette.json). A colour in a recipe is
// "#rrggbb", "#rrggbbaa" or a palette name, optionally followed by "/alpha" (a factor 0-1).
class Palette {
public:
    bool load(const RecipeValue& colors, std::string& error);
    std::optional<Rgba> resolve(const std::string& colourName, std::string& error) const;
    static std::optional<Rgba> parseHex(const std::string& hex);

private:
    std::map<std::string, Rgba, std::less<>> colors_;
};

}  // namespace contentgen

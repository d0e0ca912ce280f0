/*
 * Turns colour text into channels from 0 to 1. load fills the table of names from hex strings;
 * resolve then splits off the alpha factor and tries the rest first as hex, then as a name.
 */
#include "tools/contentgen/Palette.h"

#include <cstdlib>

namespace contentgen {

std::optional<Rgba> Palette::parseHex(const std::string& hex) {
    // The length is tested first, so front is not called on an empty string.
    if ((hex.size() != 7 && hex.size() != 9) || hex.front() != '#') {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < hex.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) {
            return std::nullopt;
        }
    }
    const auto channel = [&hex](std::size_t offset) {
        // Two hex digits make one channel: "ff" gives 1 and "80" gives 128 / 255, about 0.5.
        return static_cast<double>(std::strtol(hex.substr(offset, 2).c_str(), nullptr, 16)) / 255.0;
    };
    Rgba color{channel(1), channel(3), channel(5), 1.0};
    if (hex.size() == 9) {
        color.alpha = channel(7);
    }
    return color;
}

bool Palette::load(const RecipeValue& colors, std::string& error) {
    if (!colors.isObject()) {
        error = "the palette's \"colors\" must be an object";
        return false;
    }
    for (const auto& [name, value] : colors.asObject()) {
        const std::optional<Rgba> color =
            value.isString() ? parseHex(value.asString()) : std::nullopt;
        if (!color) {
            error = "palette colour '" + name + "' is not #rrggbb[aa]";
            return false;
        }
        // emplace keeps the colour already stored under a name, so a second load adds names but
        // replaces none.
        colors_.emplace(name, *color);
    }
    return true;
}

std::optional<Rgba> Palette::resolve(const std::string& colourName, std::string& error) const {
    std::string base = colourName;
    double alphaFactor = 1.0;
    if (const std::size_t slash = colourName.find('/'); slash != std::string::npos) {
        base = colourName.substr(0, slash);
        alphaFactor = std::strtod(colourName.c_str() + slash + 1, nullptr);
    }
    std::optional<Rgba> color = parseHex(base);
    if (!color) {
        const auto named = colors_.find(base);
        if (named == colors_.end()) {
            error = "unknown colour '" + colourName + "'";
            return std::nullopt;
        }
        color = named->second;
    }
    // The factor multiplies the colour's own alpha: "#00000080/0.5" ends at about 0.25.
    color->alpha *= alphaFactor;
    return color;
}

}  // namespace contentgen

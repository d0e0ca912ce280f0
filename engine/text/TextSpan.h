#pragma once

#include <optional>
#include <string>

#include "engine/base/Color3B.h"

namespace engine {

// A piece of a rich text: its characters and, for a coloured span, its colour (none: the
// block's colour).
struct TextSpan {
    std::string text;
    std::optional<Color3B> color;

    bool operator==(const TextSpan& other) const = default;
};

}  // namespace engine

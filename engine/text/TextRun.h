#pragma once

#include <cstddef>

#include "engine/base/Color4B.h"

namespace engine {

// The bytes [begin, end) of a text, drawn in one colour.
struct TextRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    Color4B color;

    bool operator==(const TextRun& other) const = default;
};

}  // namespace engine

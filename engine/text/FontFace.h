#pragma once

#include <string>

namespace engine {

// One face of a font file: the path and, for a collection (.ttc), the index of the face.
struct FontFace {
    std::string path;
    int index = 0;

    bool operator==(const FontFace& other) const = default;
};

}  // namespace engine

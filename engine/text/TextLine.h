#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/text/TextRun.h"

namespace engine {

// One line of a laid-out text and its width in pixels.
struct TextLine {
    std::string text;
    int width = 0;
    // Where the line's first byte lies in the text that was broken.
    std::size_t offset = 0;
    // The colours of the line's bytes, in order and relative to `text`; none: all of it in the
    // style's colour.
    std::vector<TextRun> runs;

    bool operator==(const TextLine& other) const = default;
};

}  // namespace engine

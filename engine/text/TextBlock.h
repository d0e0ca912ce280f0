#pragma once

#include <vector>

#include "engine/text/TextLine.h"

namespace engine {

// A text laid out in its box: the lines and the box's size, in pixels.
struct TextBlock {
    std::vector<TextLine> lines;
    int lineSkip = 0;  // from the top of one line to the top of the next
    int width = 0;
    int height = 0;
};

}  // namespace engine

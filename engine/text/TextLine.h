#pragma once

#include <string>

namespace engine {

// One line of a laid-out text and its width in pixels.
struct TextLine {
    std::string text;
    int width = 0;

    bool operator==(const TextLine& other) const = default;
};

}  // namespace engine

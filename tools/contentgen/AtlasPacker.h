#pragma once

#include <optional>
#include <string>
#include <vector>

namespace contentgen {

struct PackedFrame {
    std::string name;
    int width = 0;
    int height = 0;
    // Top-left corner of the frame's pixels in the atlas.
    int x = 0;
    int y = 0;
};

struct PackedAtlas {
    int width = 0;
    int height = 0;
    std::vector<PackedFrame> frames;
};

// Packs frames into the smallest power-of-two atlas (at most `maxSide` on each side), tallest
// first, each into the highest free area left beside or below the frames placed before. Every
// frame gets `padding` pixels on each side, into which its edge pixels are extruded so that
// filtering never samples a neighbour.
class AtlasPacker {
public:
    static constexpr int kPadding = 2;

    static std::optional<PackedAtlas> pack(std::vector<PackedFrame> frames, int maxSide);
};

}  // namespace contentgen

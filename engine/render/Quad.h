#pragma once

#include <cstdint>

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Vec2.h"

namespace engine {

// One corner of a quad: position in points, texture coordinate (v grows downwards, v = 0 is the
// picture's top row) and colour, premultiplied by its alpha.
struct QuadVertex {
    Vec2 position;
    Vec2 texCoord;
    Color4B color;
};

// The unit of drawing: four corners, drawn as the triangles (bottomLeft, bottomRight, topLeft)
// and (topRight, topLeft, bottomRight). A triangle is a quad whose top corners coincide.
struct Quad {
    QuadVertex bottomLeft;
    QuadVertex bottomRight;
    QuadVertex topLeft;
    QuadVertex topRight;

    // Gives all four corners one colour.
    void setColor(const Color4B& color) {
        bottomLeft.color = color;
        bottomRight.color = color;
        topLeft.color = color;
        topRight.color = color;
    }
};

// The vertex colour of a node's displayed colour and opacity, premultiplied by the opacity.
constexpr Color4B premultipliedColor(const Color3B& color, std::uint8_t opacity) {
    const auto scale = [opacity](std::uint8_t channel) {
        return static_cast<std::uint8_t>((channel * opacity + 127) / 255);
    };
    return {scale(color.r), scale(color.g), scale(color.b), opacity};
}

}  // namespace engine

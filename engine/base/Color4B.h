/*
 * Pairs an RGB colour with an alpha byte and converts from and to `Color3B`; the default is opaque
 * white.
 */
#pragma once

#include <cstdint>

#include "engine/base/Color3B.h"

namespace engine {

// A colour with alpha, 8-bit channels.
struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(const Color3B& color, std::uint8_t alpha)
        : r(color.r), g(color.g), b(color.b), a(alpha) {}

    // Alpha is dropped without scaling the channels: (255, 0, 0, 128) gives (255, 0, 0).
    constexpr Color3B rgb() const { return {r, g, b}; }

    constexpr bool operator==(const Color4B& other) const = default;
};

}  // namespace engine

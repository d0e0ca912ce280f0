#pragma once

#include <cstdint>

namespace engine {

// An opaque colour with 8-bit channels.
struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
        : r(red), g(green), b(blue) {}

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }

    // Channel-wise product, as when a parent's colour tints its children.
    constexpr Color3B modulate(const Color3B& other) const {
        return {multiply(r, other.r), multiply(g, other.g), multiply(b, other.b)};
    }

    constexpr bool operator==(const Color3B& other) const = default;

private:
    static constexpr std::uint8_t multiply(std::uint8_t first, std::uint8_t second) {
        return static_cast<std::uint8_t>((first * second + 127) / 255);
    }
};

}  // namespace engine

/*
 * Provides plain value arithmetic for 2D points and vectors. The compound operators are built from
 * the binary ones, so each pair shares one formula. Nothing checks for a zero divisor, and
 * equality is exact, without a tolerance.
 */
#pragma once

#include <cmath>

namespace engine {

// A point or a vector in a 2D space, in points.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(const Vec2& other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(const Vec2& other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2& operator+=(const Vec2& other) { return *this = *this + other; }
    constexpr Vec2& operator-=(const Vec2& other) { return *this = *this - other; }
    constexpr Vec2& operator*=(float factor) { return *this = *this * factor; }
    constexpr bool operator==(const Vec2& other) const = default;

    constexpr float dot(const Vec2& other) const { return x * other.x + y * other.y; }
    // hypot avoids the overflow and underflow that squaring very large or very small components
    // could cause.
    float length() const { return std::hypot(x, y); }
    float distance(const Vec2& other) const { return (*this - other).length(); }
    // Exact test: a tiny remainder from rounding counts as nonzero, while negative zero counts as
    // zero.
    bool isZero() const { return x == 0.0f && y == 0.0f; }
};

// Lets the factor stand on the left, as in 2 * v.
constexpr Vec2 operator*(float factor, const Vec2& vector) {
    return vector * factor;
}

}  // namespace engine

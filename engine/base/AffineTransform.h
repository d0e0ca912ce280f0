#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

// A 2D affine transform mapping (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(const Vec2& offset);
    static AffineTransform scaling(float scaleX, float scaleY);
    // Rotation by an angle in degrees, clockwise positive (y grows upwards).
    static AffineTransform rotation(float degrees);

    // This transform followed by `then`.
    AffineTransform concat(const AffineTransform& then) const;
    // The inverse; a singular transform (a zero scale) inverts to itself, mapping nothing.
    AffineTransform inverse() const;
    bool isInvertible() const;

    Vec2 apply(const Vec2& point) const;
    // The axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& rect) const;

    bool operator==(const AffineTransform& other) const = default;
};

}  // namespace engine

/*
 * Carries a pair of lengths as a plain value, scaled uniformly by its operators. Equality compares
 * the floats exactly, and a zero divisor is not checked for.
 */
#pragma once

namespace engine {

// A width and a height, in points.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float widthValue, float heightValue) : width(widthValue), height(heightValue) {}

    constexpr Size operator*(float factor) const { return {width * factor, height * factor}; }
    constexpr Size operator/(float divisor) const { return {width / divisor, height / divisor}; }
    constexpr bool operator==(const Size& other) const = default;
};

}  // namespace engine

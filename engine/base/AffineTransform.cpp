/*
 * Builds 2D affine matrices, chains and inverts them, and maps points and rectangles through them.
 * Points act as row vectors, so `concat` puts this matrix on the left of the product and the
 * result applies this transform first.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

AffineTransform AffineTransform::translation(const Vec2& offset) {
    return {1.0f, 0.0f, 0.0f, 1.0f, offset.x, offset.y};
}

AffineTransform AffineTransform::scaling(float scaleX, float scaleY) {
    return {scaleX, 0.0f, 0.0f, scaleY, 0.0f, 0.0f};
}

// The angle stays in double until the sine and cosine are taken. At 90 degrees b is -1 and c is 1,
// so (1, 0) lands on (0, -1), up to rounding.
AffineTransform AffineTransform::rotation(float degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    return {cosine, -sine, sine, cosine, 0.0f, 0.0f};
}

AffineTransform AffineTransform::concat(const AffineTransform& then) const {
    return {a * then.a + b * then.c,
            a * then.b + b * then.d,
            c * then.a + d * then.c,
            c * then.b + d * then.d,
            tx * then.a + ty * then.c + then.tx,
            tx * then.b + ty * then.d + then.ty};
}

bool AffineTransform::isInvertible() const {
    // The comparison with zero is exact, so a tiny determinant still counts as invertible.
    return a * d - b * c != 0.0f;
}

AffineTransform AffineTransform::inverse() const {
    const float determinant = a * d - b * c;
    if (determinant == 0.0f) {
        return *this;
    }
    const float inverseDeterminant = 1.0f / determinant;
    // The translation must undo the offset after the linear part is inverted. With scale 2 and tx
    // 6 the determinant is 4, a becomes 0.5 and tx becomes -3, so x = 1 goes to 8 and back to 1.
    return {d * inverseDeterminant,
            -b * inverseDeterminant,
            -c * inverseDeterminant,
            a * inverseDeterminant,
            (c * ty - d * tx) * inverseDeterminant,
            (b * tx - a * ty) * inverseDeterminant};
}

Vec2 AffineTransform::apply(const Vec2& point) const {
    return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
}

Rect AffineTransform::apply(const Rect& rect) const {
    // Rotation, skew or a negative scale can make any corner the extreme one, so all four are
    // mapped.
    const Vec2 corners[] = {
        apply(Vec2{rect.getMinX(), rect.getMinY()}), apply(Vec2{rect.getMaxX(), rect.getMinY()}),
        apply(Vec2{rect.getMinX(), rect.getMaxY()}), apply(Vec2{rect.getMaxX(), rect.getMaxY()})};
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine

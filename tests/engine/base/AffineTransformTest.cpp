/*
 * Checks how 2D transforms compose, rotate, invert and map rectangles, and how rectangles treat
 * their edges. Expected points are worked out by hand and compared through one tolerance helper.
 */
#include <gtest/gtest.h>

#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"

namespace {

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

// Rotation goes through float trigonometry, so results are compared within 1e-4 instead of bit for
// bit.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(AffineTransform, ConcatAppliesTheFirstTransformFirst) {
    // (1, 1) is scaled to (2, 3), then moved to (12, 23). In the reverse order it moves to (11,
    // 21) first and scales to (22, 63).
    const AffineTransform scaleThenMove =
        AffineTransform::scaling(2.0f, 3.0f).concat(AffineTransform::translation({10.0f, 20.0f}));
    expectNear(scaleThenMove.apply(Vec2{1.0f, 1.0f}), {12.0f, 23.0f});
    const AffineTransform moveThenScale =
        AffineTransform::translation({10.0f, 20.0f}).concat(AffineTransform::scaling(2.0f, 3.0f));
    expectNear(moveThenScale.apply(Vec2{1.0f, 1.0f}), {22.0f, 63.0f});
}

TEST(AffineTransform, RotationIsClockwiseInDegrees) {
    expectNear(AffineTransform::rotation(90.0f).apply(Vec2{1.0f, 0.0f}), {0.0f, -1.0f});
    expectNear(AffineTransform::rotation(-90.0f).apply(Vec2{1.0f, 0.0f}), {0.0f, 1.0f});
}

TEST(AffineTransform, InverseUndoesACompositeAndASingularOneStaysPut) {
    const AffineTransform composite = AffineTransform::scaling(0.5f, -4.0f)
                                          .concat(AffineTransform::rotation(37.0f))
                                          .concat(AffineTransform::translation({-8.0f, 3.5f}));
    const AffineTransform roundTrip = composite.concat(composite.inverse());
    for (const Vec2 point : {Vec2{0.0f, 0.0f}, Vec2{7.0f, -2.0f}, Vec2{-100.0f, 55.5f}}) {
        expectNear(roundTrip.apply(point), point);
    }
    // A zero x scale flattens the plane onto a line, so no inverse exists and inverse() hands back
    // the same transform.
    const AffineTransform singular = AffineTransform::scaling(0.0f, 1.0f);
    EXPECT_FALSE(singular.isInvertible());
    EXPECT_EQ(singular.inverse(), singular);
}

TEST(AffineTransform, ARectMapsToTheBoundsOfItsTransformedCorners) {
    // Each corner (x, y) goes to (y, -x), so the 4 by 2 rect becomes 2 wide and 4 high, lying
    // below the x axis.
    const Rect rotated = AffineTransform::rotation(90.0f).apply(Rect{0.0f, 0.0f, 4.0f, 2.0f});
    EXPECT_NEAR(rotated.getMinX(), 0.0f, 1e-4f);
    EXPECT_NEAR(rotated.getMaxX(), 2.0f, 1e-4f);
    EXPECT_NEAR(rotated.getMinY(), -4.0f, 1e-4f);
    EXPECT_NEAR(rotated.getMaxY(), 0.0f, 1e-4f);
}

TEST(Rect, ContainmentIncludesTheEdgesAndUnionCoversBoth) {
    const Rect rect{10.0f, 20.0f, 30.0f, 40.0f};
    EXPECT_TRUE(rect.containsPoint({10.0f, 60.0f}));
    EXPECT_FALSE(rect.containsPoint({40.1f, 30.0f}));
    // The rect spans x 10 to 40 and y 20 to 60, so this one shares just the corner (40, 60).
    EXPECT_TRUE(rect.intersectsRect({40.0f, 60.0f, 5.0f, 5.0f}));
    EXPECT_FALSE(rect.intersectsRect({41.0f, 0.0f, 5.0f, 5.0f}));
    // The right edge stays at 40 and the top becomes 25 + 100 = 125, giving width 45 and height
    // 105.
    EXPECT_EQ(rect.unionWithRect({-5.0f, 25.0f, 5.0f, 100.0f}),
              (Rect{-5.0f, 20.0f, 45.0f, 105.0f}));
}

}  // namespace

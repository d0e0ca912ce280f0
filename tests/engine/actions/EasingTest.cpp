/*
 * Checks the easing curves as plain functions of t, then one of them inside a running action. The
 * table gives each curve's value at the middle, and the tests add the fixed ends, the symmetry of
 * the in-out curves and the exact finish of an eased move.
 */
#include <gtest/gtest.h>

#include "engine/actions/ActionEase.h"
#include "engine/actions/Easing.h"
#include "engine/actions/MoveTo.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

struct CurveCase {
    const char* name;
    easing::Curve curve;
    double midpoint;  // the value at t = 0.5
};

// An "in" curve and its "out" partner add up to 1 at the midpoint, as in expoIn with 2^-5 =
// 0.03125 and expoOut with 0.96875. The back and elastic pairs leave the range 0 to 1 there, so
// callers must not assume that an eased value stays inside it.
const CurveCase kCurves[] = {
    {"sineIn", easing::sineIn, 1.0 - 0.70710678}, {"sineOut", easing::sineOut, 0.70710678},
    {"sineInOut", easing::sineInOut, 0.5},        {"quadIn", easing::quadIn, 0.25},
    {"quadOut", easing::quadOut, 0.75},           {"quadInOut", easing::quadInOut, 0.5},
    {"expoIn", easing::expoIn, 0.03125},          {"expoOut", easing::expoOut, 0.96875},
    {"expoInOut", easing::expoInOut, 0.5},        {"circleIn", easing::circleIn, 1.0 - 0.8660254},
    {"circleOut", easing::circleOut, 0.8660254},  {"circleInOut", easing::circleInOut, 0.5},
    {"backIn", easing::backIn, -0.0876975},       {"backOut", easing::backOut, 1.0876975},
    {"backInOut", easing::backInOut, 0.5},        {"elasticIn", easing::elasticIn, -0.015625},
    {"elasticOut", easing::elasticOut, 1.015625}, {"elasticInOut", easing::elasticInOut, 0.5},
    {"bounceIn", easing::bounceIn, 0.234375},     {"bounceOut", easing::bounceOut, 0.765625},
    {"bounceInOut", easing::bounceInOut, 0.5},
};

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    for (const CurveCase& testCase : kCurves) {
        SCOPED_TRACE(testCase.name);
        // The bare exponential 2^(10(t - 1)) gives about 0.001 at t = 0, so such a curve needs its
        // ends pinned to pass.
        EXPECT_NEAR(testCase.curve(0.0), 0.0, 1e-9);
        EXPECT_NEAR(testCase.curve(1.0), 1.0, 1e-9);
        // The tolerance is wider here because the table's values are rounded decimals.
        EXPECT_NEAR(testCase.curve(0.5), testCase.midpoint, 1e-6);
    }
}

TEST(Easing, InOutCurvesAreSymmetricAboutTheMiddle) {
    for (const easing::Curve curve :
         {easing::sineInOut, easing::quadInOut, easing::expoInOut, easing::circleInOut,
          easing::backInOut, easing::elasticInOut, easing::bounceInOut}) {
        for (const double t : {0.1, 0.3, 0.45}) {
            // For quadInOut at 0.3 this is 0.18 + 0.82 = 1. The t values lie below the middle and
            // their mirrors above it, so both halves of a curve are covered.
            EXPECT_NEAR(curve(t) + curve(1.0 - t), 1.0, 1e-9);
        }
    }
}

TEST(Easing, AnEasedMoveFollowsItsCurveAndEndsExactly) {
    engine::testing::Harness harness;
    Scene* scene = harness.runScene(Scene::create());
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(EaseCircleActionOut::create(MoveTo::create(1.0f, {100.0f, 0.0f})));
    harness.stepFrames(30);
    // Half way through, the circle curve gives sqrt(1 - 0.5 * 0.5) = 0.8660254 of the 100 units.
    EXPECT_NEAR(node->getPositionX(), 86.60254f, 1e-3f);
    harness.stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

}  // namespace

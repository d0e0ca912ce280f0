/*
 * Runs engine actions on a node in a live scene and checks when they end, where they leave the
 * node and how composite actions split time. The fixture puts one tweened node into a running
 * scene, and the tests start actions on it and drive time by hand through the harness. stepFrames
 * uses the default frame, sixty of which make a second, while stepBy picks coarse frames that
 * straddle the boundary between two actions. Nothing moves until a frame is stepped, so an action
 * must be started before the steps that measure it.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionTween.h"
#include "engine/actions/ActionTweenDelegate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TintTo.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

// A node with a tweened property.
class TweenedNode : public Node, public ActionTweenDelegate {
public:
    // A tween reports its value under a key. Values for other keys are dropped, so a tween started
    // with a wrong key leaves progress at 0 and shows up as a missed target.
    void updateTweenAction(float value, const std::string& key) override {
        if (key == "progress") {
            progress = value;
        }
    }
    float progress = 0.0f;
};

class ActionTimingTest : public ::testing::Test {
protected:
    // The node must be in the running scene before a test steps frames, since the actions under
    // test advance with that scene. GoogleTest builds a new fixture for each test, so no position
    // or action carries over.
    ActionTimingTest() {
        Scene* scene = harness.runScene(Scene::create());
        node = createAutoreleased<TweenedNode>();
        scene->addChild(node);
    }

    // Steps frames of `seconds` each.
    void stepBy(double seconds, int count = 1) {
        for (int step = 0; step < count; ++step) {
            harness.stepFrame(seconds);
        }
    }

    engine::testing::Harness harness;
    TweenedNode* node = nullptr;
};

// Targets are compared with == on purpose. Values such as 0.1f and 0.7f have no exact binary form,
// so a sum of 120 small steps, or from + (to - from), may miss them by a rounding error. The last
// frame has to land on the target itself. Rotations are compared as plain numbers too: 721.3 must
// not be folded to 1.3, nor 270 turned into -90.
TEST_F(ActionTimingTest, ATwoSecondActionEndsExactlyOnItsTargetAfter120Frames) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<bool(const TweenedNode&)> atTarget;
    };
    const Case cases[] = {
        {"MoveTo",
         [] {
             return MoveTo::create(2.0f, {333.3f, -0.7f});
         },
         [](const TweenedNode& n) {
             return n.getPosition() == Vec2{333.3f, -0.7f};
         }},
        {"MoveBy",
         [] {
             return MoveBy::create(2.0f, {0.1f, 0.7f});
         },
         [](const TweenedNode& n) {
             return n.getPosition() == Vec2{0.1f, 0.7f};
         }},
        {"ScaleTo", [] { return ScaleTo::create(2.0f, 0.3f, 1.7f); },
         [](const TweenedNode& n) { return n.getScaleX() == 0.3f && n.getScaleY() == 1.7f; }},
        {"ScaleBy", [] { return ScaleBy::create(2.0f, 3.0f); },
         [](const TweenedNode& n) { return n.getScaleX() == 3.0f; }},
        {"RotateBy", [] { return RotateBy::create(2.0f, 721.3f); },
         [](const TweenedNode& n) { return n.getRotation() == 721.3f; }},
        {"RotateTo", [] { return RotateTo::create(2.0f, 270.0f); },
         [](const TweenedNode& n) { return n.getRotation() == 270.0f; }},
        {"FadeTo", [] { return FadeTo::create(2.0f, 77); },
         [](const TweenedNode& n) { return n.getOpacity() == 77; }},
        {"TintTo",
         [] {
             return TintTo::create(2.0f, {1, 2, 3});
         },
         [](const TweenedNode& n) {
             return n.getColor() == Color3B{1, 2, 3};
         }},
        {"TintBy", [] { return TintBy::create(2.0f, -255, -300, 0); },
         [](const TweenedNode& n) {
             // From white, red gives 255 - 255 = 0, green gives 255 - 300 = -45 and is held at 0,
             // and blue stays 255.
             return n.getColor() == Color3B{0, 0, 255};
         }},
        {"ActionTween", [] { return ActionTween::create(2.0f, "progress", 0.1f, 0.7f); },
         [](const TweenedNode& n) { return n.progress == 0.7f; }},
        {"EaseElasticOut",
         [] {
             return EaseElasticOut::create(MoveTo::create(2.0f, {9.9f, 0}));
         },
         [](const TweenedNode& n) {
             return n.getPosition() == Vec2{9.9f, 0.0f};
         }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The cases share one node, and relative actions build on its state. Without this reset
        // MoveBy would start from MoveTo's 333.3 and TintBy from the colour TintTo left.
        node->setPosition(0.0f, 0.0f);
        node->setScale(1.0f);
        node->setRotation(0.0f);
        node->setOpacity(255);
        node->setColor(Color3B::white());
        node->runAction(testCase.make());
        // One frame short of two seconds the target must not be reached yet. FadeTo, for example,
        // is at 255 - 178 * 119 / 120, about 78.5, and not at 77.
        harness.stepFrames(119);
        EXPECT_FALSE(testCase.atTarget(*node));
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        harness.stepFrames(1);
        EXPECT_TRUE(testCase.atTarget(*node));
        // The action has to leave the node in the same frame that reaches the target, which also
        // keeps it from disturbing the next case.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTimingTest, ASequenceCarriesTheRestOfAFrameIntoTheNextAction) {
    node->runAction(Sequence::create(MoveBy::create(0.5f, {100.0f, 0.0f}),
                                     MoveBy::create(0.5f, {0.0f, 100.0f})));
    // Positions after 0.3, 0.6, 0.9 and 1.2 s. The second frame spends 0.2 s finishing the first
    // move and gives its other 0.1 s to the second: 0.1 / 0.5 * 100 = 20. Dropping that rest would
    // leave y at 0.
    const Vec2 expected[] = {{60.0f, 0.0f}, {100.0f, 20.0f}, {100.0f, 80.0f}, {100.0f, 100.0f}};
    for (const Vec2& position : expected) {
        stepBy(0.3);
        EXPECT_NEAR(node->getPositionX(), position.x, 1e-3f);
        EXPECT_NEAR(node->getPositionY(), position.y, 1e-3f);
    }
    EXPECT_EQ(node->getPosition(), (Vec2{100.0f, 100.0f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, CallBacksInASequenceRunOnceWhenTheirTurnComes) {
    std::vector<int> callFrames;
    int frame = 0;
    node->runAction(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([&] { callFrames.push_back(frame); }),
        DelayTime::create(0.5f), CallFunc::create([&] { callFrames.push_back(frame); })));
    // The callbacks capture frame by reference, so it is declared outside the loop and they record
    // the frame being stepped. Half a second is 30 frames, hence 30 and 60; the last 30 frames
    // would reveal a callback that ran again.
    for (frame = 1; frame <= 90; ++frame) {
        harness.stepFrames(1);
    }
    EXPECT_EQ(callFrames, (std::vector<int>{30, 60}));
}

TEST_F(ActionTimingTest, RepeatsRestartFromTheTargetsStateAndCarryTheFrameRest) {
    node->runAction(Repeat::create(MoveBy::create(0.5f, {10.0f, 0.0f}), 3));
    // The first run ends at 0.5 s with x at 10, and the remaining 0.1 s moves the second run by
    // 0.1 / 0.5 * 10 = 2.
    stepBy(0.6);
    EXPECT_NEAR(node->getPositionX(), 12.0f, 1e-3f);
    // This makes 1.8 s in all, past the 1.5 s of three runs, so x must stop at exactly 30.
    stepBy(0.6, 2);
    EXPECT_EQ(node->getPositionX(), 30.0f);

    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }))));
    stepBy(0.3);
    EXPECT_EQ(calls, 1);
    stepBy(0.3, 4);  // 1.5 s in all: six whole runs, one frame crossing two ends
    EXPECT_EQ(calls, 6);
}

// Both moves write the same position, so each must add its own change; setting a position worked
// out from its own start would wipe out the other's. The fade ends at frame 15, the short move at
// 30 and the long one at 60, and the spawn lasts as long as its longest part.
TEST_F(ActionTimingTest, SpawnedMovesAddUpAndShorterPartsEndOnTime) {
    node->runAction(Spawn::create(MoveBy::create(1.0f, {100.0f, 0.0f}),
                                  MoveBy::create(0.5f, {0.0f, 50.0f}), FadeOut::create(0.25f)));
    harness.stepFrames(15);
    EXPECT_EQ(node->getOpacity(), 0);
    harness.stepFrames(15);
    EXPECT_EQ(node->getPositionY(), 50.0f);
    harness.stepFrames(30);
    // The moves' steps are summed in float, so the end is compared within a few units in the last
    // place.
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 50.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace

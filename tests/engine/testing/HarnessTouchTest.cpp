/*
 * Pins down the timing and position of the touches that a harness simulates. The fixture's
 * listener claims a touch when it begins and stores a sample for each phase with its location and
 * the director's frame count. A test then plays a gesture and compares the samples, so a gesture
 * that takes one frame too many fails just as one in the wrong place does. Later tests of game
 * code rely on the same press, move, hold and release calls.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using engine::EventListenerTouchOneByOne;
using engine::EventTouch;
using engine::Node;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

struct Sample {
    TouchPhase phase;
    Vec2 location;
    std::uint64_t frame;
    bool operator==(const Sample&) const = default;
};

// A fixed-priority listener that claims every touch and records each phase with the frame it
// was delivered in.
class HarnessTouchTest : public ::testing::Test {
protected:
    HarnessTouchTest() {
        // Kept so that a test can add nodes to the running scene; the touch listener itself is
        // tied to no node.
        scene = harness.runScene(engine::Scene::create());
        EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
        listener->setOnTouchBegan([this](Touch& touch, EventTouch& event) {
            record(touch, event);
            // Returning true claims the touch; without that the listener would get none of its
            // later phases.
            return true;
        });
        const auto recordPhase = [this](Touch& touch, EventTouch& event) { record(touch, event); };
        listener->setOnTouchMoved(recordPhase);
        listener->setOnTouchEnded(recordPhase);
        listener->setOnTouchCancelled(recordPhase);
        harness.director().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    }

    void record(const Touch& touch, const EventTouch& event) {
        samples.push_back(
            {event.getPhase(), touch.getLocation(), harness.director().getTotalFrames()});
    }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
    std::vector<Sample> samples;
};

TEST_F(HarnessTouchTest, ATapPressesAndReleasesInTwoFrames) {
    harness.tap(Vec2{40.0f, 50.0f});
    EXPECT_EQ(samples, (std::vector<Sample>{{TouchPhase::Began, {40.0f, 50.0f}, 0},
                                            {TouchPhase::Ended, {40.0f, 50.0f}, 1}}));
    // The press takes frame 0 and the release frame 1, so two frames have been run when tap()
    // returns.
    EXPECT_EQ(harness.director().getTotalFrames(), 2u);
    EXPECT_FALSE(harness.isTouching());
}

TEST_F(HarnessTouchTest, ATapOnANodeHitsItsCentreInWorldCoordinates) {
    Node* parent = Node::create();
    parent->setPosition(200.0f, 100.0f);
    parent->setScale(2.0f);
    parent->setRotation(90.0f);  // clockwise: the child's +x points down
    Node* button = Node::create();
    button->setContentSize({40.0f, 20.0f});
    button->setPosition(10.0f, 0.0f);
    parent->addChild(button);
    scene->addChild(parent);
    harness.tap(button);
    ASSERT_EQ(samples.size(), 2u);
    // Centre (20, 10) in the button, (30, 10) in the parent, turned and doubled: (20, -60).
    EXPECT_NEAR(samples[0].location.x, 220.0f, 1e-3f);
    EXPECT_NEAR(samples[0].location.y, 40.0f, 1e-3f);
}

TEST_F(HarnessTouchTest, ADragMovesInEvenStepsOneFrameEach) {
    // Three steps over (30, -60) move (10, -20) at a time. The last step lands on the end point,
    // and the release there takes a frame of its own, which makes five frames.
    harness.drag({0.0f, 0.0f}, {30.0f, -60.0f}, 3);
    EXPECT_EQ(samples, (std::vector<Sample>{{TouchPhase::Began, {0.0f, 0.0f}, 0},
                                            {TouchPhase::Moved, {10.0f, -20.0f}, 1},
                                            {TouchPhase::Moved, {20.0f, -40.0f}, 2},
                                            {TouchPhase::Moved, {30.0f, -60.0f}, 3},
                                            {TouchPhase::Ended, {30.0f, -60.0f}, 4}}));
}

TEST_F(HarnessTouchTest, HoldKeepsTheFingerDownWhileTimePasses) {
    harness.press(Vec2{5.0f, 5.0f});
    // Half a second is 30 frames at 60 per second. The press took frame 0 and the hold takes
    // frames 1 to 30, so the release arrives in frame 31 and 32 frames have passed in all.
    harness.hold(0.5);
    EXPECT_TRUE(harness.isTouching());
    harness.release();
    EXPECT_EQ(samples, (std::vector<Sample>{{TouchPhase::Began, {5.0f, 5.0f}, 0},
                                            {TouchPhase::Ended, {5.0f, 5.0f}, 31}}));
    EXPECT_NEAR(harness.elapsedSeconds(), 32.0 / 60.0, 1e-9);
}

TEST_F(HarnessTouchTest, ACancelledTouchEndsTheFinger) {
    harness.press(Vec2{5.0f, 5.0f});
    harness.moveTouch(Vec2{8.0f, 5.0f});
    harness.cancelTouch();
    EXPECT_FALSE(harness.isTouching());
    ASSERT_EQ(samples.size(), 3u);
    // A cancelled touch reports where the finger last was, (8, 5), and not where it was pressed.
    EXPECT_EQ(samples[2], (Sample{TouchPhase::Cancelled, {8.0f, 5.0f}, 2}));
}

}  // namespace

/*
 * Checks when scheduled callbacks fire: by interval, delay and repeat count, by the running or
 * paused state of their node, and when callbacks change the schedule or the scene while it is
 * being processed. Each test gets its own harness with a running scene and child node, then steps
 * frames of 1/60 s and compares call counts. Callbacks are identified by node and key.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Node;
using engine::Scheduler;

// A running scene with one running child to schedule on.
class SchedulerTest : public ::testing::Test {
protected:
    // The node is added to a scene that already runs, so it is running too and its callbacks fire
    // without further setup. The scene's reference keeps the raw pointer valid.
    SchedulerTest() {
        scene = harness.runScene(engine::Scene::create());
        node = Node::create();
        scene->addChild(node);
    }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesTheOldCallback) {
    std::vector<std::string> calls;
    node->schedule([&](float) { calls.push_back("old"); }, "Tick");
    node->schedule([&](float) { calls.push_back("new"); }, "Tick");
    harness.stepFrames(2);
    // Two frames give two calls, so the first callback was replaced, not added to.
    EXPECT_EQ(calls, (std::vector<std::string>{"new", "new"}));
}

TEST_F(SchedulerTest, IntervalCallbacksFireOnTheExactFrame) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> expectedFrames;
    };
    // At 60 frames a second, an interval of 1 s fires every 60 frames and a delay of 0.25 s ends
    // on frame 15. The repeat count excludes the first call: 2 repeats after a 1 s delay give
    // three calls, on frames 60, 90 and 120.
    const Case cases[] = {
        {1.0f, Scheduler::kRepeatForever, 0.0f, {60, 120, 180}},
        {0.5f, 2, 1.0f, {60, 90, 120}},  // first after the delay, then two repeats
        {0.0f, 0, 0.25f, {15}},          // once after a delay
        {0.0f, 0, 0.0f, {1}},            // once, next frame
    };
    for (const Case& testCase : cases) {
        std::vector<int> frames;
        int frame = 0;
        node->schedule([&](float) { frames.push_back(frame); }, testCase.interval, testCase.repeat,
                       testCase.delay, "Timer");
        // The loop variable is the one captured by reference, so the callback records the number
        // of the frame being stepped.
        for (frame = 1; frame <= 200; ++frame) {
            harness.stepFrames(1);
        }
        EXPECT_EQ(frames, testCase.expectedFrames) << "interval " << testCase.interval;
        // The callback refers to locals of this iteration, so it has to go before they do, above
        // all the one that repeats forever.
        node->unschedule("Timer");
    }
}

TEST_F(SchedulerTest, ACallbackMayRescheduleItsOwnKeyWithAnotherInterval) {
    // The keep-alive pattern: a short retry interval after a failure, a long one after success.
    int calls = 0;
    std::function<void(float)> keepAlive = [&](float) {
        ++calls;
        // Replaces the timer that is firing right now. The new interval counts from this moment:
        // the first call comes at 1 s and the second at 11 s, so nothing happens at 10.5 s.
        node->schedule(keepAlive, 10.0f, "Keep");
    };
    node->schedule(keepAlive, 1.0f, "Keep");
    harness.advance(1.0);
    EXPECT_EQ(calls, 1);
    harness.advance(9.5);
    EXPECT_EQ(calls, 1);
    harness.advance(0.5);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(node->isScheduled("Keep"));
}

TEST_F(SchedulerTest, ACallbackMayUnscheduleItselfAndOthers) {
    int first = 0;
    int second = 0;
    node->schedule(
        [&](float) {
            ++first;
            node->unschedule("First");
            // Second is later in the same frame's order, so removing it here must stop it before
            // its first call.
            node->unschedule("Second");
        },
        "First");
    node->schedule([&](float) { ++second; }, "Second");
    harness.stepFrames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(node->isScheduled("First"));
}

TEST_F(SchedulerTest, CallbacksScheduledDuringAFrameStartInTheNextOne) {
    int inner = 0;
    // Outer runs in frame 1; Inner has to wait for frame 2, so a callback that schedules others
    // cannot prolong the current pass.
    node->scheduleOnce([&](float) { node->schedule([&](float) { ++inner; }, "Inner"); }, 0.0f,
                       "Outer");
    harness.stepFrames(1);
    EXPECT_EQ(inner, 0);
    harness.stepFrames(1);
    EXPECT_EQ(inner, 1);
}

TEST_F(SchedulerTest, CallbacksDieWithTheNodesCleanup) {
    int calls = 0;
    // The reference keeps the child alive after its parent is removed, so that its schedule can
    // still be queried at the end.
    const engine::RefPtr<Node> child = Node::create();
    node->addChild(child.get());
    child->schedule([&](float) { ++calls; }, "Tick");
    harness.stepFrames(1);
    node->removeFromParent();  // cleans up the whole subtree
    harness.stepFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(child->isScheduled("Tick"));
}

TEST_F(SchedulerTest, ANodeRemovedWithoutCleanupPausesAndResumesWhenAddedBack) {
    int calls = 0;
    // Removal drops the scene's reference, so this one has to keep the node alive until it is
    // added back.
    engine::RefPtr<Node> kept = node;
    node->schedule([&](float) { ++calls; }, 0.1f, "Tick");
    node->removeFromParentAndCleanup(false);
    harness.advance(1.0);
    EXPECT_EQ(calls, 0);
    scene->addChild(node);
    // The second spent outside the scene was not counted; a single interval of 0.1 s after the
    // return gives exactly one call.
    harness.advance(0.1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, APausedNodeNeitherRunsNorCountsTime) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1.0f, "Tick");
    harness.advance(0.5);
    node->pause();
    harness.advance(5.0);
    EXPECT_EQ(calls, 0);
    node->resume();
    // 0.5 s before the pause and 0.5 s after it complete the interval of 1 s; the 5 s between them
    // are ignored.
    harness.advance(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ANodeOutsideTheRunningSceneIsPaused) {
    int calls = 0;
    const engine::RefPtr<Node> detached = Node::create();
    // Scheduling works on a node that was never added; its callbacks wait until it joins the
    // running scene, then fire once a frame.
    detached->schedule([&](float) { ++calls; }, "Tick");
    detached->scheduleUpdate();
    harness.stepFrames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(detached->isPaused());
    scene->addChild(detached.get());
    harness.stepFrames(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, ACallbackMayDestroyItsOwnNode) {
    int calls = 0;
    int otherCalls = 0;
    Node* other = Node::create();
    scene->addChild(other);
    node->schedule(
        [&](float) {
            ++calls;
            node->removeFromParent();  // the last reference goes after the callback returns
        },
        "Suicide");
    other->schedule([&](float) { ++otherCalls; }, "Other");
    harness.stepFrames(3);
    EXPECT_EQ(calls, 1);
    // The second node is called in all three frames, including the one in which its neighbour is
    // removed during the pass.
    EXPECT_EQ(otherCalls, 3);
}

TEST_F(SchedulerTest, UpdatesRunBeforeKeyedCallbacksWithTheFrameTime) {
    class Updating : public Node {
    public:
        void update(float dt) override {
            log->push_back("update");
            lastDt = dt;
        }
        std::vector<std::string>* log = nullptr;
        float lastDt = 0.0f;
    };
    std::vector<std::string> log;
    auto* updating = engine::createAutoreleased<Updating>();
    updating->log = &log;
    scene->addChild(updating);
    // The keyed callback is registered first on purpose, so the order checked below comes from the
    // kind of callback and not from registration.
    updating->schedule([&](float) { log.push_back("keyed"); }, "Keyed");
    updating->scheduleUpdate();
    harness.stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "keyed"}));
    EXPECT_FLOAT_EQ(updating->lastDt, 1.0f / 60.0f);
    updating->unscheduleUpdate();
    harness.stepFrames(1);
    // Two entries from the first frame plus one "keyed" from the second; a remaining update would
    // make it four.
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace

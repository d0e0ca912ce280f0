/*
 * Drives the main loop through a test harness and checks scene changes, the order of work inside a
 * frame, the main-thread queue, pool draining, stopping and restarting, resolution scaling and the
 * clock. Helper scenes and actions append to a log owned by the test, and the expected sequence is
 * compared as a whole. Frames advance only when a test steps the harness, so timing does not
 * depend on the real clock.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/base/UnixClock.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Director;
using engine::Scene;

// A scene that writes its life-cycle calls to a shared log.
class RecordingScene : public Scene {
public:
    // The log must outlive the scene, since leaving and cleanup write to it too. Name and log are
    // set before the scene is handed over to run, because record() uses the pointer unchecked.
    static RecordingScene* create(std::string name, std::vector<std::string>* log) {
        auto* scene = engine::createAutoreleased<RecordingScene>();
        scene->name_ = std::move(name);
        scene->log_ = log;
        return scene;
    }
    // Like the other overrides, this calls the base first, so an entry means that the engine's own
    // part of the step is complete.
    void onEnter() override {
        Scene::onEnter();
        record("onEnter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        record("onEnterTransitionDidFinish");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        record("onExitTransitionDidStart");
    }
    void onExit() override {
        Scene::onExit();
        record("onExit");
    }
    void cleanup() override {
        Scene::cleanup();
        record("cleanup");
    }

private:
    void record(const std::string& call) { log_->push_back(name_ + "." + call); }

    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

// An action that records each step, to see where the action pass falls in the frame.
class RecordingAction : public engine::Action {
public:
    bool init(std::vector<std::string>* log) {
        log_ = log;
        return true;
    }
    // Never reporting completion keeps the action running for as long as its node does.
    bool isDone() const override { return false; }
    // Overriding step() itself logs once per pass, whatever the base class would do with the time.
    void step(float) override { log_->push_back("actions"); }
    void update(float) override {}

private:
    std::vector<std::string>* log_ = nullptr;
};

TEST(Director, ReplacingTheSceneExitsTheOldBeforeEnteringTheNew) {
    std::vector<std::string> log;  // outlives the harness, which exits the last scene
    engine::testing::Harness harness;
    harness.runScene(RecordingScene::create("A", &log));
    harness.runScene(RecordingScene::create("B", &log));
    // A is left and cleaned up completely before B's first entry; the two life cycles do not
    // interleave.
    EXPECT_EQ(log, (std::vector<std::string>{"A.onEnter", "A.onEnterTransitionDidFinish",
                                             "A.onExitTransitionDidStart", "A.onExit", "A.cleanup",
                                             "B.onEnter", "B.onEnterTransitionDidFinish"}));
}

TEST(Director, AReplacementAskedForDuringAFrameTakesEffectAtItsEnd) {
    std::vector<std::string> log;
    engine::testing::Harness harness;
    Scene* first = harness.runScene(RecordingScene::create("A", &log));
    Scene* sceneSeenByRender = nullptr;
    harness.director().setRenderHook([&](Scene& scene) { sceneSeenByRender = &scene; });
    // Drops A's entry calls so that the comparison below starts with the frame under test.
    log.clear();
    first->scheduleOnce(
        [&](float) {
            // The second request overrides the first within the same frame. B is never entered, so
            // no line of it appears in the log, and C alone follows A.
            Director::getInstance()->replaceScene(RecordingScene::create("B", &log));
            Director::getInstance()->replaceScene(RecordingScene::create("C", &log));
            log.push_back("asked");
        },
        0.0f, "Replace");
    harness.stepFrames(1);
    // Rendering comes before the switch, so this frame still draws the old scene.
    EXPECT_EQ(sceneSeenByRender, first);
    EXPECT_EQ(log,
              (std::vector<std::string>{"asked", "A.onExitTransitionDidStart", "A.onExit",
                                        "A.cleanup", "C.onEnter", "C.onEnterTransitionDidFinish"}));
    EXPECT_NE(harness.director().getRunningScene(), first);
}

TEST(Director, TheFrameRunsItsStepsInOrder) {
    engine::testing::Harness harness;
    Director& director = harness.director();
    std::vector<std::string> log;
    Scene* scene = harness.runScene(Scene::create());
    director.getMainThreadQueue().post([&] { log.push_back("queue"); });
    scene->scheduleOnce([&](float) { log.push_back("scheduler"); }, 0.0f, "Once");
    scene->runAction(engine::createAutoreleased<RecordingAction>(&log));
    director.setInputDispatchHook([&] { log.push_back("input"); });
    director.setRenderHook([&](Scene&) { log.push_back("render"); });
    harness.stepFrames(1);
    // Posted tasks come first, so their effects are visible to the scheduler and actions of the
    // same frame; input follows the actions, and rendering comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"queue", "scheduler", "actions", "input", "render"}));
}

TEST(Director, TasksPostedFromWorkerThreadsRunOnTheNextFrame) {
    engine::testing::Harness harness;
    engine::MainThreadQueue& queue = harness.director().getMainThreadQueue();
    const auto mainThread = std::this_thread::get_id();
    // A plain int is enough, as the tasks are meant to run on the main thread alone. The counter
    // below is atomic because it is there to detect the opposite.
    int ran = 0;
    std::atomic<int> offMainThread = 0;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([&] {
            for (int task = 0; task < 100; ++task) {
                queue.post([&] {
                    ++ran;
                    offMainThread += std::this_thread::get_id() != mainThread ? 1 : 0;
                });
            }
        });
    }
    // Joining first guarantees that all 4 x 100 = 400 tasks are queued before the frame starts,
    // and that none ran on a worker while being posted.
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(ran, 0);
    harness.stepFrames(1);
    EXPECT_EQ(ran, 400);
    EXPECT_EQ(offMainThread, 0);
}

TEST(Director, ATaskPostedWhileDrainingWaitsForTheNextFrame) {
    engine::testing::Harness harness;
    engine::MainThreadQueue& queue = harness.director().getMainThreadQueue();
    int inner = 0;
    // The outer task runs in frame 1 and queues the inner one, which runs in frame 2. A task that
    // keeps reposting itself therefore cannot hold up a frame.
    queue.post([&] { queue.post([&] { ++inner; }); });
    harness.stepFrames(1);
    EXPECT_EQ(inner, 0);
    harness.stepFrames(1);
    EXPECT_EQ(inner, 1);
}

TEST(Director, TheAutoreleasePoolDrainsAtTheEndOfEachFrame) {
    class Tracked : public engine::Node {
    public:
        // Writes through the pointer unchecked, so it has to be set before the pool drains.
        ~Tracked() override { *destroyed = true; }
        bool* destroyed = nullptr;
    };
    engine::testing::Harness harness;
    Scene* scene = harness.runScene(Scene::create());
    bool destroyed = false;
    bool aliveDuringFrame = false;
    scene->scheduleOnce(
        [&](float) {
            // The node gets no parent and no RefPtr, so the pool holds its only reference: it
            // lives through the callback and is gone once the frame has ended.
            engine::createAutoreleased<Tracked>()->destroyed = &destroyed;
            aliveDuringFrame = !destroyed;
        },
        0.0f, "Create");
    harness.stepFrames(1);
    EXPECT_TRUE(aliveDuringFrame);
    EXPECT_TRUE(destroyed);
}

TEST(Director, AStoppedLoopRunsNoFramesAndRestartsWithoutATimeJump) {
    engine::testing::Harness harness;
    Director& director = harness.director();
    Scene* scene = harness.runScene(Scene::create());
    std::vector<float> frameTimes;
    scene->schedule([&](float dt) { frameTimes.push_back(dt); }, "Tick");
    director.stopAnimation();
    harness.advance(30.0);
    EXPECT_TRUE(frameTimes.empty());
    // Still zero after 30 seconds of stopped time, which also shows that runScene counts no frame
    // of its own.
    EXPECT_EQ(director.getTotalFrames(), 0u);
    director.startAnimation();
    harness.stepFrames(1);
    ASSERT_EQ(frameTimes.size(), 1u);
    // The first step after the restart is one normal frame of 1/60 s, not the 30 seconds that
    // passed in between.
    EXPECT_NEAR(frameTimes[0], 1.0f / 60.0f, 1e-6f);
}

TEST(Director, FixedHeightKeepsTheDesignHeightAndFollowsTheWindowsAspect) {
    struct Case {
        engine::Size frame;
        engine::Size expectedVisible;
    };
    // The visible width is 768 times the window's aspect: 1920 / 1080 x 768 = 1365.333, and 2400 /
    // 1080 x 768 = 1706.667. The design width of 1366 has no influence on the result.
    const Case cases[] = {
        {{1366.0f, 768.0f}, {1366.0f, 768.0f}},
        {{1920.0f, 1080.0f}, {1365.333f, 768.0f}},
        {{2400.0f, 1080.0f}, {1706.667f, 768.0f}},
        {{1024.0f, 768.0f}, {1024.0f, 768.0f}},
    };
    engine::testing::Harness harness;
    Director& director = harness.director();
    director.setDesignResolutionSize(1366.0f, 768.0f, engine::ResolutionPolicy::FixedHeight);
    for (const Case& testCase : cases) {
        director.setFrameSize(testCase.frame);
        EXPECT_NEAR(director.getVisibleSize().width, testCase.expectedVisible.width, 1e-3f);
        EXPECT_FLOAT_EQ(director.getVisibleSize().height, testCase.expectedVisible.height);
        // Nothing is cropped under this policy, so the window size equals the visible size and the
        // origin stays at zero.
        EXPECT_EQ(director.getWinSize(), director.getVisibleSize());
        EXPECT_EQ(director.getVisibleOrigin(), engine::Vec2{});
    }
}

TEST(Director, TheHarnessMovesTheUnixClockWithFrameTime) {
    engine::testing::Harness harness;
    harness.setUnixTime(1'000);
    // Two seconds of frames take the clock from 1000 to 1002. The jump below adds 60 to the clock
    // but nothing to the elapsed frame time.
    harness.advance(2.0);
    EXPECT_EQ(engine::UnixClock::current().nowSeconds(), 1'002);
    harness.advanceUnixTime(60.0);  // a clock jump without frames
    EXPECT_EQ(engine::UnixClock::current().nowSeconds(), 1'062);
    EXPECT_NEAR(harness.elapsedSeconds(), 2.0, 1e-9);
}

}  // namespace

/*
 * Checks how a timeline loaded from a scene file moves through its frames: sampling while paused,
 * looping, playing once, sending events and surviving changes made inside callbacks. The fixture
 * builds one tree and one timeline from the same file and runs the timeline on that tree's root,
 * but leaves it without a chosen frame. Each test then picks a frame or range with a goto call and
 * steps the harness, where one step moves a playing timeline by one frame. Results are read from
 * the Box sprite and from the timeline itself.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/Timeline.h"
#include "tests/engine/timeline/SceneFileFixture.h"

namespace engine {
namespace {

// "anim.csb": a root with the sprite "Box" animated over 30 frames: position eased in from
// frame 0 to 10 then linear to 30, opacity held until frame 20, a picture swap at frame 15,
// hidden at frame 25, and two frame events.
constexpr const char* kBox = R"({"type": "Node", "name": "Root", "children": [
    {"type": "Sprite", "name": "Box", "picture": "red.png", "position": [5, 5]}]})";
// The events are listed out of frame order, 12 before 3, so the event test depends on them being
// sorted. The track for Missing/Node has no match in the tree and must not stop the other tracks
// from working.
constexpr const char* kBoxTimeline = R"({"duration": 30,
    "tracks": [
      {"target": "Box", "property": "position", "keys": [
        {"frame": 0, "value": [0, 0], "ease": "quadIn"},
        {"frame": 10, "value": [100, 50]},
        {"frame": 30, "value": [300, 50]}]},
      {"target": "Box", "property": "opacity", "keys": [
        {"frame": 0, "value": 255, "ease": "constant"},
        {"frame": 20, "value": 55}]},
      {"target": "Box", "property": "picture", "keys": [
        {"frame": 0, "value": "red.png"}, {"frame": 15, "value": "blue.png"}]},
      {"target": "Box", "property": "visible", "keys": [
        {"frame": 0, "value": true}, {"frame": 25, "value": false}]},
      {"target": "Missing/Node", "property": "rotation", "keys": [{"frame": 0, "value": 9}]}],
    "events": [{"frame": 12, "name": "second"}, {"frame": 3, "name": "first"}]})";

// root_ and timeline_ are counted references, so they stay valid when a test takes the root out of
// the scene. scene_ and box_ are plain pointers that rely on the running scene and on root_ to
// keep their objects alive.
class TimelineTest : public SceneFileFixture {
protected:
    TimelineTest() {
        writeFile("anim.csb", sceneText(kBox, kBoxTimeline));
        scene_ = harness().runScene(Scene::create());
        root_ = loader().createNode("anim.csb");
        timeline_ = loader().createTimeline("anim.csb");
        scene_->addChild(root_.get());
        root_->runAction(timeline_.get());
        // Null if the tree lacks a sprite named Box.
        box_ = dynamic_cast<Sprite*>(root_->getChildByName("Box"));
    }

    Scene* scene_ = nullptr;
    RefPtr<Node> root_;
    RefPtr<Timeline> timeline_;
    Sprite* box_ = nullptr;
};

TEST_F(TimelineTest, PausedFramesShowKeyValuesAndEaseBetweenThem) {
    ASSERT_NE(box_, nullptr);
    ASSERT_NE(timeline_, nullptr);
    EXPECT_EQ(timeline_->getDuration(), 30);
    struct Case {
        int frame;
        Vec2 position;
        int opacity;
        const char* picture;
        bool visible;
    };
    // Frame 5: half way with quadIn gives 0.25 of the way; frame 20: linear half way.
    for (const Case& expected : std::vector<Case>{{0, {0, 0}, 255, "red.png", true},
                                                  {5, {25, 12.5f}, 255, "red.png", true},
                                                  {10, {100, 50}, 255, "red.png", true},
                                                  {15, {150, 50}, 255, "blue.png", true},
                                                  {20, {200, 50}, 55, "blue.png", true},
                                                  {30, {300, 50}, 55, "blue.png", false},
                                                  {99, {300, 50}, 55, "blue.png", false}}) {
        SCOPED_TRACE(expected.frame);
        // No frames are stepped between the cases, so the jump itself has to apply every track. At
        // frame 15 the position is 100 + 200 * 5 / 20 = 150, while the constant ease still holds
        // opacity at 255.
        timeline_->gotoFrameAndPause(expected.frame);
        EXPECT_FLOAT_EQ(box_->getPositionX(), expected.position.x);
        EXPECT_FLOAT_EQ(box_->getPositionY(), expected.position.y);
        EXPECT_EQ(box_->getOpacity(), expected.opacity);
        EXPECT_EQ(box_->getSpriteFrame(),
                  SpriteFrameCache::getInstance()->getSpriteFrameByName(expected.picture));
        EXPECT_EQ(box_->isVisible(), expected.visible);
        EXPECT_FALSE(timeline_->isPlaying());
    }
    // The last case asked for frame 99, which is clamped to the duration of 30; stepping must not
    // move a paused timeline.
    EXPECT_EQ(timeline_->getCurrentFrame(), 30);
    harness().stepFrames(5);
    EXPECT_EQ(timeline_->getCurrentFrame(), 30);
}

TEST_F(TimelineTest, LoopingPlayCallsTheLastFrameCallbackOncePerPass) {
    int passes = 0;
    timeline_->setLastFrameCallFunc([&] { ++passes; });
    timeline_->gotoFrameAndPlay(0, true);
    std::vector<int> passesAfter;
    // The running totals are 29, 30, 59, 60, 90 and 95 frames. A pass is complete at 30, 60 and
    // 90, which gives the counts below and leaves the timeline at 95 - 90 = frame 5.
    for (const int frames : {29, 1, 29, 1, 30, 5}) {
        harness().stepFrames(frames);
        passesAfter.push_back(passes);
    }
    EXPECT_EQ(passesAfter, (std::vector<int>{0, 1, 1, 2, 3, 3}));
    EXPECT_TRUE(timeline_->isPlaying());
    EXPECT_EQ(timeline_->getCurrentFrame(), 5);
}

TEST_F(TimelineTest, PlayOnceStopsOnTheEndFrameAfterOneCallback) {
    int calls = 0;
    timeline_->setLastFrameCallFunc([&] { ++calls; });
    timeline_->gotoFrameAndPlay(10, 20, false);
    // The start frame is applied by the call itself, before any step: x is 100 at frame 10.
    EXPECT_FLOAT_EQ(box_->getPositionX(), 100.0f);
    // 40 steps are far more than the 10 the range needs, so a second callback or an overrun past
    // frame 20 would show.
    harness().stepFrames(40);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timeline_->isPlaying());
    EXPECT_EQ(timeline_->getCurrentFrame(), 20);
    EXPECT_FLOAT_EQ(box_->getPositionX(), 200.0f);
    // Resuming a finished play must not run the end of the range again.
    timeline_->resume();
    harness().stepFrames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimelineTest, FrameEventsArriveInFrameOrderEveryPass) {
    std::vector<std::string> heard;
    timeline_->setFrameEventCallFunc([&](const std::string& name, int frame) {
        heard.push_back(name + "@" + std::to_string(frame));
    });
    timeline_->gotoFrameAndPlay(0, true);
    // 45 frames are one full pass of 30 plus 15 more, enough to cross frames 3 and 12 a second
    // time.
    harness().stepFrames(45);
    EXPECT_EQ(heard, (std::vector<std::string>{"first@3", "second@12", "first@3", "second@12"}));
}

TEST_F(TimelineTest, NodeRemovedAtTheLastFrameStopsTheTimeline) {
    // The callback detaches the very node that is running the timeline, in the middle of its
    // update. root_ keeps the node alive for the checks that follow.
    timeline_->setLastFrameCallFunc([this] { root_->removeFromParent(); });
    timeline_->gotoFrameAndPlay(0, false);
    harness().stepFrames(31);
    EXPECT_EQ(root_->getParent(), nullptr);
    EXPECT_FALSE(timeline_->isPlaying());
    EXPECT_EQ(root_->getNumberOfRunningActions(), 0u);
}

TEST_F(TimelineTest, ReplayFromTheCallbackStartsANewPass) {
    int calls = 0;
    timeline_->setLastFrameCallFunc([&] {
        ++calls;
        // The first call comes after 30 frames and restarts at 20. Ten more frames reach 30 again,
        // so the second call restarts once more and the test ends at frame 20, still playing. The
        // old pass must not stop the timeline after the callback has restarted it.
        timeline_->gotoFrameAndPlay(20, false);
    });
    timeline_->gotoFrameAndPlay(0, false);
    harness().stepFrames(30 + 10);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(timeline_->getCurrentFrame(), 20);
    EXPECT_TRUE(timeline_->isPlaying());
}

TEST_F(TimelineTest, FrameChosenBeforeRunningShowsOnceRun) {
    Node* other = loader().createNode("anim.csb");
    Timeline* paused = loader().createTimeline("anim.csb");
    // The timeline has no node yet, so it must remember the frame and apply it when runAction
    // supplies one.
    paused->gotoFrameAndPause(10);
    other->runAction(paused);
    EXPECT_FLOAT_EQ(other->getChildByName("Box")->getPositionX(), 100.0f);
    // Each timeline animates its own tree.
    EXPECT_FLOAT_EQ(box_->getPositionX(), 5.0f);
}

}  // namespace
}  // namespace engine

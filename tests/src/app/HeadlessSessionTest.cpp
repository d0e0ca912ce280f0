/*
 * Runs the game in a headless session that really draws, and checks the tools the tour relies on:
 * tapping by node path, picturing the scene, and waiting in game time. The tests start a session,
 * replace the game's scene with a simple one of known layout, and then step frames. Time is
 * counted in frames and not by the machine's clock, which the last two tests check for the Unix
 * clock and for waits on a slow machine.
 */
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/HeadlessSession.h"
#include "config/BuildConfig.h"
#include "engine/base/UnixClock.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/testing/LogCapture.h"
#include "net/Server.h"
#include "tests/support/TemporaryPlayerStore.h"

namespace {

// The tour's session on off-screen OpenGL: the game launched against a closed port, a scene of
// the test's own to tap and picture.
class HeadlessSessionTest : public ::testing::Test {
protected:
    // Both settings are process-wide and must be made before a session starts, since the start-up
    // already loads content and sends the handshake. The destructor puts them back.
    HeadlessSessionTest() {
        engine::FileUtils::getInstance()->setResourceRoot(std::string(SLOTS_BINARY_DIR) +
                                                          "/content");
        Server::setBaseUrl("http://127.0.0.1:9");
    }
    ~HeadlessSessionTest() override {
        Server::setBaseUrl(config::kServerUrl);
        engine::FileUtils::getInstance()->setResourceRoot("");
    }

    // A scene whose "Panel/Target" counts the touches that begin and end on it.
    engine::Scene* targetScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::LayerColor* panel = engine::LayerColor::create({200, 40, 40, 255}, 400.0f, 300.0f);
        panel->setName("Panel");
        scene->addChild(panel);
        engine::LayerColor* target = engine::LayerColor::create({40, 200, 40, 255}, 100.0f, 100.0f);
        target->setName("Target");
        // Centres the target in the panel: 150 + 100 + 150 gives the width of 400, and 100 + 100 +
        // 100 the height of 300.
        target->setPosition(150.0f, 100.0f);
        panel->addChild(target);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The touch is converted to the target's own coordinates, so the bounds are simply 0 to
        // 100 wherever the target sits. A touch at (160, 120) in the panel becomes (10, 20) and
        // counts as inside. The callbacks capture the fixture, which outlives the session that a
        // test body creates.
        listener->setOnTouchBegan([this, target](engine::Touch& touch, engine::EventTouch&) {
            const engine::Vec2 local = target->convertToNodeSpace(touch.getLocation());
            const bool inside = local.x >= 0 && local.y >= 0 && local.x <= 100 && local.y <= 100;
            began_ += inside ? 1 : 0;
            return inside;
        });
        listener->setOnTouchEnded([this](engine::Touch&, engine::EventTouch&) { ++ended_; });
        engine::Director::getInstance()
            ->getEventDispatcher()
            .addEventListenerWithSceneGraphPriority(listener, target);
        return scene;
    }

    TemporaryPlayerStore store_;
    engine::testing::LogCapture log_;
    int began_ = 0;
    int ended_ = 0;
};

TEST_F(HeadlessSessionTest, TapsNodesByTheirPathAndLogsAPathThatHitsNothing) {
    HeadlessSession session;
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    engine::Director::getInstance()->replaceScene(targetScene());
    // Gives the director a frame in which to make the new scene the running one; a tap before it
    // could look for the path in the old scene.
    session.stepFrame();

    EXPECT_TRUE(session.tap("Panel/Target"));
    EXPECT_EQ(began_, 1);
    EXPECT_EQ(ended_, 1);

    EXPECT_FALSE(session.tap("Panel/Missing"));
    EXPECT_EQ(log_.missing().size(), 1u);
    // The missed path must not have touched the target by another way, so the count stays at 1.
    EXPECT_EQ(began_, 1);
}

TEST_F(HeadlessSessionTest, DrawsEveryFrameAndPicturesTheRunningSceneAtTheViewsSize) {
    HeadlessSession session;
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    engine::Director::getInstance()->replaceScene(targetScene());
    session.runFor(0.5);

    // The frames while the first handshake waited for its (refused) answer move no time.
    EXPECT_GE(session.frameMilliseconds().size(), 30u);
    EXPECT_GE(session.drawCallsMax(), 1u);
    EXPECT_GE(session.http().requests(), 1u);

    const std::string path = store_.directory() + "scene.png";
    ASSERT_TRUE(session.screenshot(path));
    const auto bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
    ASSERT_TRUE(bytes);
    // Decoding the written file shows that it is a readable picture, and not merely that something
    // was saved.
    const auto image = engine::Image::decode(*bytes, std::nullopt);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), HeadlessSession::kWidth);
    EXPECT_EQ(image->getHeight(), HeadlessSession::kHeight);
}

TEST_F(HeadlessSessionTest, UnixTimeFollowingFramesStartsAtTheFixedMomentAndMovesOnlyWithThem) {
    {
        // The inner block ends the session before the last check, as the clock is given back only
        // when the session is destroyed.
        HeadlessSession session(HeadlessSession::UnixTime::FollowsFrames);
        std::string error;
        ASSERT_TRUE(session.start(error)) << error;
        // Holds right after the start even though frames were already drawn by then: those do not
        // move the clock.
        EXPECT_EQ(engine::UnixClock::current().nowSeconds(),
                  HeadlessSession::kVirtualUnixStartSeconds);
        engine::Director::getInstance()->replaceScene(targetScene());
        session.runFor(2.0);
        // An exact value is possible because the two seconds are counted in frames, however long
        // drawing them took.
        EXPECT_EQ(engine::UnixClock::current().nowSeconds(),
                  HeadlessSession::kVirtualUnixStartSeconds + 2);
    }
    // With the session gone the clock no longer reports the moment at which the virtual time
    // stopped.
    EXPECT_NE(engine::UnixClock::current().nowSeconds(),
              HeadlessSession::kVirtualUnixStartSeconds + 2);
}

TEST_F(HeadlessSessionTest, AWaitLastsItsGameTimeOnAMachineTooSlowToDrawInRealTime) {
    HeadlessSession session;
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    engine::Director::getInstance()->replaceScene(targetScene());
    session.stepFrame();
    int frames = 0;
    session.setFrameObserver([&frames] {
        ++frames;
        // Makes 30 frames take at least 30 x 40 ms = 1.2 s. A limit of 1.0 s measured in real time
        // would give up after about 25 of them.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    });

    // Half a second of game time is 30 frames, over a second of real time here.
    EXPECT_TRUE(session.runUntil([&frames] { return frames >= 30; }, 1.0));
    // Counts afresh for the opposite case: a condition that never holds must end the wait with
    // false, but not before the full half second of game time has been played.
    frames = 0;
    EXPECT_FALSE(session.runUntil([] { return false; }, 0.5));
    EXPECT_GE(frames, 30);
}

}  // namespace

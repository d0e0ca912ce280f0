/*
 * Drives the network mask through its show and remove calls, and once through real server
 * requests, and checks touch blocking, the delayed darkening and the count of open requests. Each
 * show adds one to the count and each removal takes one off, and the mask node goes when none is
 * left. That count lives in a singleton outside the scene, so it survives a scene change, and
 * tests must destroy it to start from zero.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/timeline/SceneFileLoader.h"
#include "net/NetworkMaskHooks.h"
#include "net/Server.h"
#include "tests/src/ui/TouchProbe.h"
#include "tests/support/ScriptedServer.h"
#include "ui/CommonUtils.h"
#include "ui/NetworkMask.h"

namespace {

const std::string kFixtures = SLOTS_SOURCE_DIR "/tests/src/ui/fixtures";

engine::FileUtils& files() {
    return *engine::FileUtils::getInstance();
}

class NetworkMaskTest : public ::testing::Test {
protected:
    // The search paths are saved in the initialiser list, before the body replaces them with the
    // fixture folder that holds the loading animation.
    NetworkMaskTest() : savedSearchPaths_(files().getSearchPaths()) {
        files().setSearchPaths({kFixtures});
        scene_ = harness_.runScene(engine::Scene::create());
    }
    // Hooks, count, loaded scene files and search paths are all process-wide, so each is reset
    // here. The hooks are cleared before the mask instance they serve is destroyed.
    ~NetworkMaskTest() override {
        NetworkMaskHooks::install(nullptr, nullptr);
        NetworkMask::destroyInstance();
        engine::SceneFileLoader::destroyInstance();
        files().setSearchPaths(savedSearchPaths_);
    }

    // The loading animation inside the mask.
    static engine::Node* animation() {
        // Null when there is no mask or when it has no child, as when the animation failed to
        // load.
        engine::LayerColor* mask = NetworkMask::find();
        return mask != nullptr && !mask->getChildren().empty() ? mask->getChildren().front().get()
                                                               : nullptr;
    }

    std::vector<std::string> savedSearchPaths_;
    engine::testing::Harness harness_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(NetworkMaskTest, SwallowsTouchesAtOnceButShowsOnlyAfterOneAndAHalfSeconds) {
    TouchProbe behind(*scene_);
    CommonUtils::showNetworkMask();
    engine::LayerColor* mask = NetworkMask::find();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getName(), "MyNetworkLoadingMask");
    EXPECT_EQ(mask->getLocalZOrder(), 2147483647);
    EXPECT_EQ(mask->getColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(mask->getOpacity(), 0);
    ASSERT_NE(animation(), nullptr);
    EXPECT_FALSE(animation()->isVisible());

    harness_.tap(engine::Vec2{100, 100});
    EXPECT_EQ(behind.touches(), 0) << "a clear mask still takes the tap";

    // 1.4 seconds is just under the delay of 1.5, and 0.2 more makes 1.6, just over it. The
    // opacity then jumps to 204, which is 80 percent of 255.
    harness_.advance(1.4);
    EXPECT_EQ(mask->getOpacity(), 0);
    harness_.advance(0.2);
    EXPECT_EQ(mask->getOpacity(), 204);
    EXPECT_TRUE(animation()->isVisible());
    const engine::Size& size = scene_->getContentSize();
    EXPECT_EQ(animation()->getPosition(), (engine::Vec2{size.width / 2, size.height / 2}));
    // Remembers the ring's angle, so that a change a quarter of a second later proves the timeline
    // is running.
    const float rotation = harness_.findNode("MyNetworkLoadingMask/Root/Ring")->getRotation();
    harness_.advance(0.25);
    EXPECT_NE(harness_.findNode("MyNetworkLoadingMask/Root/Ring")->getRotation(), rotation)
        << "the loading timeline plays";

    CommonUtils::removeNetworkMask();
    EXPECT_EQ(NetworkMask::find(), nullptr);
    harness_.tap(engine::Vec2{100, 100});
    EXPECT_EQ(behind.touches(), 1);
}

TEST_F(NetworkMaskTest, TheLoadingTimelineLoops) {
    CommonUtils::showNetworkMask();
    // Samples the ring once the mask is visible, then one second later. A looping timeline brings
    // it back to the same angle within a degree, whereas one that had stopped at its end would
    // not.
    harness_.advance(1.5 + 0.25);
    const float quarter = harness_.findNode("MyNetworkLoadingMask/Root/Ring")->getRotation();
    harness_.advance(1.0);
    EXPECT_NEAR(harness_.findNode("MyNetworkLoadingMask/Root/Ring")->getRotation(), quarter, 1.0f);
}

TEST_F(NetworkMaskTest, OverlappingRequestsShareOneMaskThatGoesWithTheLastAnswer) {
    TouchProbe behind(*scene_);
    CommonUtils::showNetworkMask();
    engine::LayerColor* first = NetworkMask::find();
    CommonUtils::showNetworkMask();
    EXPECT_EQ(NetworkMask::find(), first);
    EXPECT_EQ(NetworkMask::getInstance()->outstanding(), 2);

    CommonUtils::removeNetworkMask();
    ASSERT_NE(NetworkMask::find(), nullptr) << "the second request is still out";
    harness_.tap(engine::Vec2{100, 100});
    EXPECT_EQ(behind.touches(), 0);

    CommonUtils::removeNetworkMask();
    EXPECT_EQ(NetworkMask::find(), nullptr);
    // One removal too many must leave the count at 0. If it fell to -1, the next show would only
    // bring it back to 0 and no mask would appear.
    CommonUtils::removeNetworkMask();
    EXPECT_EQ(NetworkMask::getInstance()->outstanding(), 0) << "an extra removal is ignored";
    CommonUtils::showNetworkMask();
    EXPECT_NE(NetworkMask::find(), nullptr);
}

TEST_F(NetworkMaskTest, TwoOverlappingMaskedRequestsKeepTheScreenBlockedUntilBothAnswer) {
    // Connects the server code to the mask; the test itself never calls show or remove.
    NetworkMask::install();
    ScriptedServer server(harness_.http());
    TouchProbe behind(*scene_);
    int answers = 0;
    const auto count = [&answers](bool, const std::string&) { ++answers; };
    Server::connect("loadVIP", {{"lt", "1"}}, count, true, true);
    Server::connect("loadBank", {{"lt", "1"}}, count, true, true);

    // Answers the second request first, so the mask has to go by the number of open requests and
    // not by their order.
    server.answer(1, R"({"status":"ok"})");
    harness_.stepFrames(1);
    EXPECT_EQ(answers, 1);
    harness_.tap(engine::Vec2{100, 100});
    EXPECT_EQ(behind.touches(), 0);
    ASSERT_NE(NetworkMask::find(), nullptr);
    EXPECT_EQ(NetworkMask::find()->getOpacity(), 0) << "a quick answer never shows the mask";

    // A failed request has to release the mask as well, or the screen would stay blocked.
    server.fail(0);
    harness_.stepFrames(1);
    EXPECT_EQ(NetworkMask::find(), nullptr);
    harness_.tap(engine::Vec2{100, 100});
    EXPECT_EQ(behind.touches(), 1);
}

TEST_F(NetworkMaskTest, AMaskOfAReplacedSceneStillCountsItsRequest) {
    CommonUtils::showNetworkMask();
    // The first mask node goes with its scene but its request stays counted, so the show below
    // brings the count to 2. The first removal then leaves 1 and keeps the new mask; the second
    // takes it away.
    engine::Scene* next = harness_.runScene(engine::Scene::create());
    harness_.stepFrames(1);
    EXPECT_EQ(NetworkMask::find(), nullptr) << "the mask went with its scene";
    CommonUtils::showNetworkMask();
    ASSERT_NE(NetworkMask::find(), nullptr);
    EXPECT_EQ(NetworkMask::find()->getParent(), next);

    CommonUtils::removeNetworkMask();
    EXPECT_NE(NetworkMask::find(), nullptr) << "the new scene's request is still out";
    CommonUtils::removeNetworkMask();
    EXPECT_EQ(NetworkMask::find(), nullptr);
}

TEST_F(NetworkMaskTest, AMissingLoadingAnimationIsLoggedAndTheMaskStillBlocks) {
    // With no search paths loading.csb can't be found, so the mask has to block and darken without
    // its child.
    files().setSearchPaths({});
    engine::testing::LogCapture log;
    TouchProbe behind(*scene_);
    CommonUtils::showNetworkMask();
    EXPECT_EQ(log.missing(), (std::vector<std::string>{"scene file: loading.csb"}));
    ASSERT_NE(NetworkMask::find(), nullptr);
    harness_.tap(engine::Vec2{100, 100});
    EXPECT_EQ(behind.touches(), 0);
    harness_.advance(1.6);
    EXPECT_EQ(NetworkMask::find()->getOpacity(), 204);
}

// Uses no fixture, since that would run a scene, and so has to destroy the singleton itself at the
// end.
TEST(NetworkMaskWithoutScene, ShowsNothingButCountsTheRequest) {
    engine::testing::Harness harness;
    CommonUtils::showNetworkMask();
    EXPECT_EQ(NetworkMask::find(), nullptr);
    EXPECT_EQ(NetworkMask::getInstance()->outstanding(), 1);
    CommonUtils::removeNetworkMask();
    EXPECT_EQ(NetworkMask::getInstance()->outstanding(), 0);
    NetworkMask::destroyInstance();
}

}  // namespace

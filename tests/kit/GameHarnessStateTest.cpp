/*
 * Checks that each GameHarness starts from a clean game, whatever the one before it did to
 * process-wide state. The first test follows sign-in and sign-out on one harness. The other two
 * let a first harness change or hold global things inside an inner block, then build a second one
 * after the block and look for leftovers. The block matters: the first harness must be destroyed
 * before the second is constructed.
 */
#include <string>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "device/LumoUtilsMethods.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"
#include "engine/scene/Scene.h"
#include "net/ConnectionKeeper.h"
#include "net/DeviceHooks.h"
#include "net/NetworkMaskHooks.h"
#include "net/Server.h"
#include "net/ServerConnecting.h"
#include "tests/support/GameHarness.h"
#include "ui/DeviceServices.h"
#include "ui/NetworkMask.h"

namespace {

TEST(GameHarnessStateTest, SignedInAndSignedOut) {
    GameHarness game;
    EXPECT_EQ(Server::getIDCode(), "");
    EXPECT_EQ(Server::getServerTime(), 0);
    EXPECT_EQ(DeviceHooks::deviceUID(), GameHarness::kDeviceUID);
    game.signIn();
    EXPECT_EQ(Server::getIDCode(), GameHarness::kIdCode);
    // Both sides read the harness's own clock, so they can be compared exactly, also after the two
    // seconds that follow.
    EXPECT_EQ(Server::getServerTime(), game.engine().unixTime());
    game.advance(2.0);
    EXPECT_EQ(Server::getServerTime(), game.engine().unixTime()) << "the server clock runs";
    game.signOut();
    EXPECT_EQ(Server::getIDCode(), "");
    EXPECT_EQ(Server::getServerTime(), 0);
}

TEST(GameHarnessStateTest, WhatOneTestChangesTheNextOneDoesNotSee) {
    // Both locals live outside the block because the hook captures the counter by reference and
    // the path is compared after the first harness is gone.
    int masksShown = 0;
    std::string writablePath;
    {
        GameHarness game;
        writablePath = engine::FileUtils::getInstance()->getWritablePath();
        game.signIn();
        Server::setBaseUrl("http://127.0.0.1:1");
        NetworkMaskHooks::install([&masksShown] { ++masksShown; }, nullptr);
        DeviceServices::install();
        ConnectionKeeper::install();
        engine::FileUtils::getInstance()->setSearchPaths({"/nowhere/"});
        // The owner is the harness itself, so an entry surviving the block would point to a
        // destroyed object.
        ServerConnecting::getInstance()->push(&game);
        EXPECT_EQ(game.requestCount("loadOtherInfo"), 1u) << "the keeper started";
    }
    GameHarness next;
    EXPECT_EQ(Server::getBaseUrl(), config::kServerUrl);
    EXPECT_EQ(Server::getServerTime(), 0);
    EXPECT_EQ(Server::getIDCode(), "") << "a fresh store";
    EXPECT_NE(engine::FileUtils::getInstance()->getWritablePath(), writablePath);
    EXPECT_TRUE(engine::FileUtils::getInstance()->getSearchPaths().empty());
    EXPECT_FALSE(engine::JavaBridge::hasProvider(LumoUtilsMethods::kClassName));
    EXPECT_EQ(DeviceHooks::deviceUID(), GameHarness::kDeviceUID);
    // If the hook installed in the block were still there, this call would raise the counter to 1.
    NetworkMaskHooks::showNetworkMask();
    EXPECT_EQ(masksShown, 0);
    EXPECT_TRUE(ServerConnecting::getInstance()->owners().empty());
    EXPECT_EQ(next.requestCount("loadOtherInfo"), 0u) << "the keeper no longer starts";
}

void sendMasked() {
    // The answer handler is empty because the tests look at the mask and not at the result.
    Server::connect(
        "loadBank", {{"me", Server::getIDCode()}}, [](bool, const std::string&) {}, true, true);
}

// A test that fails while its request holds the wait mask must not leave the mask's count to
// the next one, where the mask would then stay up and take every tap.
TEST(GameHarnessStateTest, AWaitMaskLeftUpByOneTestIsGoneInTheNext) {
    {
        GameHarness game;
        game.runScene(engine::Scene::create());
        game.signIn();
        DeviceServices::install();
        // The request can't finish before the block ends, so the mask is still counted when the
        // harness is destroyed.
        game.answerEvery("loadBank", ScriptedAnswer::never());
        sendMasked();
        game.stepFrames(2);
        ASSERT_EQ(NetworkMask::getInstance()->outstanding(), 1);
    }
    GameHarness next;
    next.runScene(engine::Scene::create());
    next.signIn();
    DeviceServices::install();
    EXPECT_EQ(NetworkMask::getInstance()->outstanding(), 0);
    next.answerEvery("loadBank", ScriptedAnswer::json(R"({"status":"ok"})"));
    sendMasked();
    next.stepFrames(3);
    // Looks for the mask after a full round of request and answer. A count of 1 left from before
    // would have risen to 2 and fallen back to 1, keeping the mask up.
    EXPECT_EQ(NetworkMask::find(), nullptr);
}

}  // namespace

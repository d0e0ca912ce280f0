/*
 * Checks that an owed record is loaded exactly once, whether its holder runs it or drops it
 * unused. The scripted server answers each "loadinfo" request, and the tests step frames to let
 * requests go out and answers arrive.
 */
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "net/Server.h"
#include "tests/support/GameHarness.h"
#include "ui/OwedRecordLoad.h"

namespace {

// Carries the harness's own id and 9000 coins. The fixture starts the player at 1000, so reading
// 9000 proves the record was applied.
const std::string kRecord = std::string(R"({"status":"ok","uid":")") + GameHarness::kIdCode +
                            R"(","bank":"0","vip":"","viptype":"0","player":[{"coins":"9000"}]})";

class OwedRecordLoadTest : public ::testing::Test {
protected:
    OwedRecordLoadTest() {
        game_.runScene(engine::Scene::create());
        game_.signIn();
        Server::setUserCoins(1000.0);
        game_.answerEvery("loadinfo", ScriptedAnswer::json(kRecord));
    }

    GameHarness game_;
};

TEST_F(OwedRecordLoadTest, RunLoadsTheRecordOnceAndReportsIt) {
    std::vector<bool> reported;
    {
        const std::shared_ptr<OwedRecordLoad> reload = OwedRecordLoad::create();
        reload->run([&reported](bool loaded) { reported.push_back(loaded); });
        // This second run adds neither a request nor a report, so the list ends with a single
        // true.
        reload->run([&reported](bool loaded) { reported.push_back(loaded); });
    }
    game_.stepFrames(3);
    EXPECT_EQ(game_.requestCount("loadinfo"), 1u) << "neither a second run nor the drop loads";
    EXPECT_EQ(reported, std::vector<bool>{true});
    EXPECT_EQ(Server::getUserCoins(), 9000.0);
}

TEST_F(OwedRecordLoadTest, DroppedWithoutRunningItStillLoadsTheRecordAtTheNextFrame) {
    // As when the animation that held it goes with its screen.
    std::optional<std::function<void()>> animation;
    // The closure holds the only reference to the load, so resetting it destroys the load without
    // a run.
    animation.emplace([reload = OwedRecordLoad::create()] { reload->run({}); });
    animation.reset();
    EXPECT_EQ(game_.requestCount("loadinfo"), 0u) << "not from inside the teardown";
    game_.stepFrames(1);
    EXPECT_EQ(game_.requestCount("loadinfo"), 1u);
    EXPECT_FALSE(game_.waitMask().isShown()) << "no mask over a screen that did not ask";
    game_.stepFrames(2);
    EXPECT_EQ(Server::getUserCoins(), 9000.0);
}

}  // namespace

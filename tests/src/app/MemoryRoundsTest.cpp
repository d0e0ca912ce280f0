/*
 * Enters and leaves five screens ten times in a headless session and checks that no later round
 * holds more resources than the first. The fixture starts an embedded server on a temporary player
 * store and points the client at it; the test then starts the session, walks to the lobby and lets
 * MemoryRounds do the visits. Resource root, audio service and server URL are process-wide, so the
 * fixture puts them back afterwards.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/EmbeddedServer.h"
#include "app/HeadlessSession.h"
#include "app/MemoryRounds.h"
#include "app/ScreenVisits.h"
#include "config/BuildConfig.h"
#include "engine/audio/RecordingAudioService.h"
#include "engine/platform/FileUtils.h"
#include "net/Server.h"
#include "tests/support/TemporaryPlayerStore.h"

namespace {

constexpr int kRounds = 10;

// The game on the null backend against its own embedded server, a guest in the lobby: the
// screens that load sheets, textures and sounds of their own, entered and left ten times.
class MemoryRoundsTest : public ::testing::Test {
protected:
    MemoryRoundsTest() {
        engine::FileUtils::getInstance()->setResourceRoot(std::string(SLOTS_BINARY_DIR) +
                                                          "/content");
        engine::AudioService::setCurrent(&audio_);
        std::string error;
        started_ = server_.start(store_.directory(), error);
        EXPECT_TRUE(started_) << error;
        Server::setBaseUrl(server_.baseUrl());
    }
    ~MemoryRoundsTest() override {
        // The session goes first, while the server and the audio service it uses still exist; only
        // then are the server stopped and the globals reset.
        session_.reset();
        server_.stop();
        engine::AudioService::setCurrent(nullptr);
        Server::setBaseUrl(config::kServerUrl);
        engine::FileUtils::getInstance()->setResourceRoot("");
    }

    TemporaryPlayerStore store_;
    engine::RecordingAudioService audio_;
    EmbeddedServer server_;
    bool started_ = false;
    // Built before the constructor's body runs, so before the server has an address. That works
    // because start() is left to the test body, when the URL is set.
    std::unique_ptr<HeadlessSession> session_ = std::make_unique<HeadlessSession>(
        HeadlessSession::UnixTime::System, engine::HeadlessView::Rendering::Null);
};

TEST_F(MemoryRoundsTest, ScreensGiveBackTheirTexturesFramesAndSoundsEveryTimeTheyLeave) {
    ASSERT_TRUE(started_);
    std::string error;
    ASSERT_TRUE(session_->start(error)) << error;
    ASSERT_TRUE(ScreenVisits::reachLobby(*session_));
    MemoryRounds rounds(
        ScreenVisits::named({"MenuScene", "GameScene", "BonusLayer", "LoginScene", "LotteryLayer"}),
        kRounds);
    // Guards against a misspelt or renamed screen, which would otherwise shorten the list and
    // leave less to check.
    ASSERT_EQ(rounds.screens().size(), 5u);

    ASSERT_TRUE(rounds.run(*session_));

    for (const MemoryRounds::Screen& screen : rounds.screens()) {
        ASSERT_EQ(screen.visits.size(), static_cast<std::size_t>(kRounds)) << screen.name;
        // The first visit is the baseline, so what a screen loads once and keeps does not count as
        // growth.
        const MemoryRounds::Visit& first = screen.visits.front();
        EXPECT_GT(first.onScreen.spriteFrames, 0u) << screen.name;
        for (std::size_t round = 1; round < screen.visits.size(); ++round) {
            const MemoryRounds::Visit& visit = screen.visits[round];
            // A fraction of 0.0 allows no growth at all, and false leaves process memory out of
            // the comparison, as that varies from run to run.
            EXPECT_TRUE(visit.onScreen.within(first.onScreen, 0.0, false))
                << screen.name << " round " << round + 1 << ": " << visit.onScreen.toJson()
                << " over " << first.onScreen.toJson();
            EXPECT_TRUE(visit.afterLeaving.within(first.afterLeaving, 0.0, false))
                << screen.name << " round " << round + 1 << ": " << visit.afterLeaving.toJson()
                << " over " << first.afterLeaving.toJson();
        }
    }
    EXPECT_TRUE(rounds.held(false));
}

}  // namespace

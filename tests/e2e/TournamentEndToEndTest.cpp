#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/EmbeddedServer.h"
#include "app/HeadlessSession.h"
#include "app/ThemeSpinner.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "net/ConnectionKeeper.h"
#include "net/Server.h"
#include "tests/e2e/LoopbackClientTest.h"
#include "tests/support/files/TemporaryDirectory.h"
#include "tournament/RankLayer.h"
#include "tournament/TournamentAwardLayer.h"
#include "tournament/TournamentLayer.h"
#include "ui/DeviceServices.h"
#include "ui/ResourceNames.h"

namespace {

const std::string kDevice = "e2e-tournament-0001";
constexpr int kTheme = 1;
// Enough paid spins for one of them to win, one per second of the virtual Unix clock.
constexpr int kMaxSpins = 40;

std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A round of a theme against the server the game embeds, on its own database: the guest
// spins in it, an operator ends it, and the client learns of the prize through the keeper,
// the history and the leaderboards. The server checks every "lt" against its system clock,
// so the harness's Unix clock starts at the real time.
// Ten minutes into a round of the timetable.
constexpr std::int64_t kIntoTheRound = 600;

class TournamentEndToEndTest : public LoopbackClientTest {
protected:
    TournamentEndToEndTest() : LoopbackClientTest(kDevice) {
        // The embedded server follows the game's clock; a fixed moment just after a round of
        // the timetable began keeps the whole test inside that round, whatever the time of day.
        harness_.setUnixTime(HeadlessSession::kVirtualUnixStartSeconds + kIntoTheRound);
        std::string error;
        started_ = server_.start(folder_.path().string(), error);
        EXPECT_TRUE(started_) << error;
        connectTo(server_.baseUrl());
        DeviceServices::install();
        TournamentAwardLayer::install();
        loadContent(ResourceNames::kSheets);
        harness_.runScene(engine::Scene::create());
    }
    ~TournamentEndToEndTest() override {
        ConnectionKeeper::setTournamentAwardPresenter(nullptr);
        disconnect();
        server_.stop();
    }
    bool stepUntil(const std::function<bool()>& done) {
        return LoopbackClientTest::stepUntil(done, 20.0);
    }
    std::string admin(const std::vector<std::string>& arguments) {
        std::string output;
        EmbeddedServer::admin(folder_.path().string(), arguments, output);
        return output;
    }
    void signIn() {
        Server::serverHandshake();
        ASSERT_TRUE(stepUntil([] { return Server::getServerTime() > 0; }));
        std::vector<bool> outcomes;
        Server::changePassport(PassportType::Guest, kDevice, "", "",
                               [&outcomes](bool ok) { outcomes.push_back(ok); });
        ASSERT_TRUE(stepUntil([&outcomes] { return !outcomes.empty(); }));
        ASSERT_EQ(outcomes, std::vector<bool>{true});
    }
    std::size_t awardsShown() const {
        std::size_t shown = 0;
        for (const auto& child : harness_.director().getRunningScene()->getChildren()) {
            shown += dynamic_cast<TournamentAwardLayer*>(child.get()) != nullptr ? 1 : 0;
        }
        return shown;
    }
    // One "loadOtherInfo" of the keeper, answered.
    void keeperAsks() {
        ConnectionKeeper* keeper = ConnectionKeeper::getInstance();
        keeper->autoConnect();
        ASSERT_TRUE(stepUntil([keeper] { return !keeper->isRequestInFlight(); }));
        harness_.stepFrames(2);
    }
    template <typename Layer>
    Layer* opened(const char* name, const std::function<bool(const Layer&)>& shows) {
        Layer* found = nullptr;
        stepUntil([&] {
            found = dynamic_cast<Layer*>(harness_.findNode(name));
            return found != nullptr && shows(*found);
        });
        return found != nullptr && shows(*found) ? found : nullptr;
    }
    // The player's own entry on board `what`, or null when the board does not list them.
    const Rank* ownEntry(int what) {
        if (RankLayer* shown = dynamic_cast<RankLayer*>(harness_.findNode(RankLayer::kName))) {
            shown->removeFromParent();
        }
        RankLayer::load(what, nullptr);
        const RankLayer* board = opened<RankLayer>(
            RankLayer::kName,
            [what](const RankLayer& layer) { return layer.getCategory() == what; });
        if (board == nullptr) {
            ADD_FAILURE() << "board " << what << " did not open";
            return nullptr;
        }
        for (const Rank& rank : board->getRanks()) {
            if (rank.self == "1") {
                return &rank;
            }
        }
        return nullptr;
    }

    TemporaryDirectory folder_{"slots-tournament-e2e"};
    EmbeddedServer server_;
    bool started_ = false;
};

TEST_F(TournamentEndToEndTest, ARoundPlayedAndEndedIsAwardedOnceAndListedInHistoryAndBoards) {
    ASSERT_TRUE(started_);
    ASSERT_NO_FATAL_FAILURE(signIn());
    // Refused while the timetable's round of the theme runs, which serves as well.
    admin({"tournament", "start", "--theme", std::to_string(kTheme), "--minutes", "30"});
    TournamentLayer::load(TournamentLayer::Tournaments, nullptr);
    const TournamentLayer* list =
        opened<TournamentLayer>(TournamentLayer::kName, [](const TournamentLayer& layer) {
            return layer.getPage() == TournamentLayer::Tournaments;
        });
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->getTournaments().empty());
    EXPECT_EQ(list->getTournaments().front().gid, kTheme);
    harness_.findNode(TournamentLayer::kName)->removeFromParent();

    ThemeSpinner spinner(kTheme, kMaxSpins);
    ASSERT_TRUE(stepUntil([&spinner] { return spinner.advance(); }));
    ASSERT_FALSE(spinner.failed());
    ASSERT_TRUE(spinner.won()) << spinner.spins() << " spins won nothing";
    const std::string ended = admin({"tournament", "end", "--theme", std::to_string(kTheme)});
    ASSERT_NE(ended.find("ended"), std::string::npos) << ended;

    ASSERT_NO_FATAL_FAILURE(keeperAsks());
    EXPECT_EQ(awardsShown(), 1u);
    // The server hands the result over again for a while; the client shows it once.
    ASSERT_NO_FATAL_FAILURE(keeperAsks());
    EXPECT_EQ(awardsShown(), 1u);

    // After a restart of the client, the stored result keeps it from showing again.
    harness_.runScene(engine::Scene::create());
    harness_.stepFrames(1);
    disk_.restart();
    ASSERT_NO_FATAL_FAILURE(keeperAsks());
    EXPECT_EQ(awardsShown(), 0u);

    TournamentLayer::load(TournamentLayer::Histories, nullptr);
    const TournamentLayer* history = opened<TournamentLayer>(
        TournamentLayer::kName,
        [](const TournamentLayer& layer) { return layer.getPage() == TournamentLayer::Histories; });
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->getHistory().size(), 1u);
    EXPECT_EQ(history->getHistory().front().gid, kTheme);
    EXPECT_EQ(history->getHistory().front().place, "1");
    harness_.findNode(TournamentLayer::kName)->removeFromParent();

    bool loaded = false;
    Server::loadInfo([&loaded](bool) { loaded = true; }, false);
    ASSERT_TRUE(stepUntil([&loaded] { return loaded; }));
    const Rank* level = ownEntry(0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->value, std::to_string(Server::getUserLevel()));
    const Rank* riches = ownEntry(1);
    ASSERT_NE(riches, nullptr);
    EXPECT_EQ(riches->value, twoDecimals(Server::getUserCoins()));
    const Rank* topWin = ownEntry(3);
    ASSERT_NE(topWin, nullptr);
    EXPECT_EQ(topWin->value, twoDecimals(spinner.prize()));
}

}  // namespace

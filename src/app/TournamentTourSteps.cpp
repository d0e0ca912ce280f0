#include "app/TournamentTourSteps.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/EmbeddedServer.h"
#include "app/HeadlessSession.h"
#include "app/HeadlessTour.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "net/Server.h"
#include "tournament/RankLayer.h"
#include "tournament/TournamentLayer.h"

namespace {

constexpr const char* kTheme = "1";
// Long enough for the pictures of the leaderboard to arrive and the particles to show.
constexpr double kSettleSeconds = 1.0;

bool fail(const std::string& reason) {
    engine::Log::error("tour", reason);
    return false;
}

bool admin(const std::vector<std::string>& arguments) {
    std::string output;
    const int status = EmbeddedServer::admin(engine::FileUtils::getInstance()->getWritablePath(),
                                             arguments, output);
    if (status != 0) {
        return fail("admin " + arguments.front() + " failed: " + output);
    }
    return true;
}

// Removes every tournament and rank page from the running scene before the next opens.
void closeScreens(HeadlessSession& session) {
    for (const char* name : {TournamentLayer::kName, RankLayer::kName}) {
        while (engine::Node* node = session.runningScene()->getChildByName(name)) {
            node->removeFromParent();
        }
    }
}

// A paid spin in the round's theme, which enters the guest into the round.
bool spinOnce(HeadlessSession& session) {
    // Shared with the completion, which may still come after the step gave up waiting.
    auto outcome = std::make_shared<std::optional<bool>>();
    Server::connect(
        "spin",
        {{"uid", Server::getIDCode()},
         {"game", kTheme},
         {"line", "9"},
         {"bet", "1.000000"},
         {"fs", "0"}},
        [outcome](bool ok, const std::string&) { *outcome = ok; }, false, true);
    session.runUntil([&outcome] { return outcome->has_value(); }, HeadlessTour::kAnswerWaitSeconds);
    return outcome->value_or(false) || fail("a spin in the round failed");
}

template <typename Layer>
Layer* waitForLayer(HeadlessSession& session, const char* name) {
    const auto shown = [&session, name] { return session.runningScene()->getChildByName(name); };
    session.runUntil([&shown] { return shown() != nullptr; }, HeadlessTour::kAnswerWaitSeconds);
    return dynamic_cast<Layer*>(shown());
}

bool openTournamentPage(HeadlessSession& session, int page) {
    closeScreens(session);
    TournamentLayer::load(page, nullptr);
    TournamentLayer* layer = waitForLayer<TournamentLayer>(session, TournamentLayer::kName);
    if (layer == nullptr || layer->getPage() != page) {
        return fail("tournament page " + std::to_string(page) + " did not open");
    }
    session.runFor(kSettleSeconds);
    return true;
}

// `listsGuest`: the guest has a value on this board (a level and coins; points and a top win
// only after status points and a big win).
bool openBoard(HeadlessSession& session, int what, bool listsGuest) {
    closeScreens(session);
    RankLayer::load(what, nullptr);
    RankLayer* board = waitForLayer<RankLayer>(session, RankLayer::kName);
    if (board == nullptr || board->getCategory() != what) {
        return fail("leaderboard " + std::to_string(what) + " did not open");
    }
    bool listed = false;
    for (const Rank& rank : board->getRanks()) {
        listed = listed || rank.self == "1";
    }
    if (listsGuest && !listed) {
        return fail("leaderboard " + std::to_string(what) + " does not list the guest");
    }
    session.runFor(kSettleSeconds);
    return true;
}

}  // namespace

bool TournamentTourSteps::tournamentList(HeadlessSession& session) {
    if (!admin({"tournament", "start", "--theme", kTheme, "--minutes", "30"})) {
        return false;
    }
    for (int spin = 0; spin < 3; ++spin) {
        if (!spinOnce(session)) {
            return false;
        }
    }
    if (!openTournamentPage(session, TournamentLayer::Tournaments)) {
        return false;
    }
    if (dynamic_cast<TournamentLayer*>(session.findNode(TournamentLayer::kName))
            ->getTournaments()
            .empty()) {
        return fail("the tournament list shows no running round");
    }
    return true;
}

bool TournamentTourSteps::tournamentIntroduction(HeadlessSession& session) {
    return openTournamentPage(session, TournamentLayer::Introduction);
}

bool TournamentTourSteps::rankLevel(HeadlessSession& session) {
    return openBoard(session, 0, true);
}

bool TournamentTourSteps::rankRiches(HeadlessSession& session) {
    return openBoard(session, 1, true);
}

bool TournamentTourSteps::rankPoints(HeadlessSession& session) {
    return openBoard(session, 2, false);
}

bool TournamentTourSteps::rankTopWin(HeadlessSession& session) {
    return openBoard(session, 3, false);
}

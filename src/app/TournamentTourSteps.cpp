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

// Removes every tournament and rank page from the running scene before the next opens.
void closeScreens(HeadlessSession& session) {
    for (const char* name : {TournamentLayer::kName, RankLayer::kName}) {
        while (engine::Node* node = session.runningScene()->getChildByName(name)) {
            node->removeFromParent();
        }
    }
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
    // Refused while the schedule's round of the theme runs, which serves as well.
    std::string output;
    EmbeddedServer::admin(engine::FileUtils::getInstance()->getWritablePath(),
                          {"tournament", "start", "--theme", kTheme, "--minutes", "30"}, output);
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

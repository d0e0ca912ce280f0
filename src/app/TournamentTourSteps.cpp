#include "app/TournamentTourSteps.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/EmbeddedServer.h"
#include "app/HeadlessSession.h"
#include "app/HeadlessTour.h"
#include "app/ThemeSpinner.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "lobby/CommonTopLayer.h"
#include "lobby/MenuScene.h"
#include "net/ConnectionKeeper.h"
#include "tournament/RankLayer.h"
#include "tournament/TournamentAwardLayer.h"
#include "tournament/TournamentLayer.h"

namespace {

constexpr int kTheme = 1;
// Paid spins until one wins; one per second, as the server replays a spin repeated in a second.
constexpr int kMaxSpins = 40;
constexpr double kSpinWaitSeconds = 60.0;
// Long enough for the pictures of the leaderboard to arrive and the particles to show.
constexpr double kSettleSeconds = 1.0;

bool fail(const std::string& reason) {
    engine::Log::error("tour", reason);
    return false;
}

std::string lobbyButton(const char* name) {
    return std::string(MenuScene::kTopLayerName) + "/" + MenuScene::kBottomBarName + "/" + name;
}

std::string pageButton(const char* page, const std::string& below) {
    return std::string(page) + "/" + CommonTopLayer::kName + "/" + below;
}

std::string tabOf(const char* page, const char* format, int tab) {
    char name[16];
    std::snprintf(name, sizeof name, format, tab);
    return pageButton(page, name);
}

// Waits for the page of that name that `shows` accepts (a tab's answer replaces the old page).
template <typename Layer>
Layer* waitForLayer(HeadlessSession& session, const char* name,
                    const std::function<bool(const Layer&)>& shows) {
    const auto shown = [&session, name, &shows]() -> Layer* {
        auto* layer = dynamic_cast<Layer*>(session.runningScene()->getChildByName(name));
        return layer != nullptr && shows(*layer) ? layer : nullptr;
    };
    session.runUntil([&shown] { return shown() != nullptr; }, HeadlessTour::kAnswerWaitSeconds);
    return shown();
}

bool showsTournamentPage(HeadlessSession& session, int page) {
    const TournamentLayer* layer = waitForLayer<TournamentLayer>(
        session, TournamentLayer::kName,
        [page](const TournamentLayer& shown) { return shown.getPage() == page; });
    if (layer == nullptr) {
        return fail("tournament page " + std::to_string(page) + " did not open");
    }
    session.runFor(kSettleSeconds);
    return true;
}

// `listsGuest`: the guest has a value on this board (a level and coins; points and a top win
// only after status points and a big win).
bool showsBoard(HeadlessSession& session, int what, bool listsGuest) {
    const RankLayer* board = waitForLayer<RankLayer>(
        session, RankLayer::kName,
        [what](const RankLayer& shown) { return shown.getCategory() == what; });
    if (board == nullptr) {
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

bool openBoardByTab(HeadlessSession& session, int what, bool listsGuest) {
    return session.tap(tabOf(RankLayer::kName, RankLayer::kTabName, what)) &&
           showsBoard(session, what, listsGuest);
}

// The page's back button leaves the lobby as it was, with no page of that name on it.
bool closesToLobby(HeadlessSession& session, const char* page) {
    if (!session.tap(pageButton(
            page, std::string(CommonTopLayer::kBarName) + "/" + CommonTopLayer::kBackName))) {
        return false;
    }
    session.stepFrame();
    if (dynamic_cast<MenuScene*>(session.runningScene()) == nullptr ||
        session.runningScene()->getChildByName(page) != nullptr) {
        return fail(std::string("the back button of ") + page + " did not return to the lobby");
    }
    return true;
}

std::string admin(const std::vector<std::string>& arguments) {
    std::string output;
    EmbeddedServer::admin(engine::FileUtils::getInstance()->getWritablePath(), arguments, output);
    return output;
}

TournamentAwardLayer* shownAward(HeadlessSession& session) {
    for (const auto& child : session.runningScene()->getChildren()) {
        if (auto* award = dynamic_cast<TournamentAwardLayer*>(child.get())) {
            return award;
        }
    }
    return nullptr;
}

}  // namespace

bool TournamentTourSteps::tournamentList(HeadlessSession& session) {
    // Refused while the schedule's round of the theme runs, which serves as well.
    admin({"tournament", "start", "--theme", std::to_string(kTheme), "--minutes", "30"});
    if (!session.tap(lobbyButton(MenuScene::kTournamentButtonName)) ||
        !showsTournamentPage(session, TournamentLayer::Tournaments)) {
        return false;
    }
    if (dynamic_cast<TournamentLayer*>(session.findNode(TournamentLayer::kName))
            ->getTournaments()
            .empty()) {
        return fail("the tournament list shows no running round");
    }
    return true;
}

bool TournamentTourSteps::tournamentHistory(HeadlessSession& session) {
    return session.tap(tabOf(TournamentLayer::kName, TournamentLayer::kTabName,
                             TournamentLayer::Histories)) &&
           showsTournamentPage(session, TournamentLayer::Histories);
}

bool TournamentTourSteps::tournamentIntroduction(HeadlessSession& session) {
    return session.tap(tabOf(TournamentLayer::kName, TournamentLayer::kTabName,
                             TournamentLayer::Introduction)) &&
           showsTournamentPage(session, TournamentLayer::Introduction);
}

bool TournamentTourSteps::tournamentBack(HeadlessSession& session) {
    return closesToLobby(session, TournamentLayer::kName);
}

bool TournamentTourSteps::tournamentAward(HeadlessSession& session) {
    ThemeSpinner spinner(kTheme, kMaxSpins);
    session.runUntil([&spinner] { return spinner.advance(); }, kSpinWaitSeconds);
    if (!spinner.won()) {
        return fail(std::to_string(spinner.spins()) + " spins of theme 1 won nothing");
    }
    const std::string ended = admin({"tournament", "end", "--theme", std::to_string(kTheme)});
    if (ended.find("ended") == std::string::npos) {
        return fail("the round did not end: " + ended);
    }
    ConnectionKeeper::getInstance()->autoConnect();
    session.runUntil([&session] { return shownAward(session) != nullptr; },
                     HeadlessTour::kAnswerWaitSeconds);
    if (shownAward(session) == nullptr) {
        return fail("the keeper brought no award after the round ended");
    }
    session.runFor(kSettleSeconds);
    return true;
}

bool TournamentTourSteps::tournamentAwardClosed(HeadlessSession& session) {
    if (shownAward(session) == nullptr ||
        !session.tap(std::string(TournamentAwardLayer::kName) + "/Window/CloseButton")) {
        return fail("no award popup to close");
    }
    session.stepFrame();
    if (shownAward(session) != nullptr) {
        return fail("the award's close button left it open");
    }
    return session.tap(lobbyButton(MenuScene::kTournamentButtonName)) &&
           showsTournamentPage(session, TournamentLayer::Tournaments) && tournamentHistory(session);
}

bool TournamentTourSteps::rankLevel(HeadlessSession& session) {
    return session.tap(lobbyButton(MenuScene::kRankButtonName)) && showsBoard(session, 0, true);
}

bool TournamentTourSteps::rankRiches(HeadlessSession& session) {
    return openBoardByTab(session, 1, true);
}

bool TournamentTourSteps::rankPoints(HeadlessSession& session) {
    return openBoardByTab(session, 2, false);
}

bool TournamentTourSteps::rankTopWin(HeadlessSession& session) {
    return openBoardByTab(session, 3, false);
}

bool TournamentTourSteps::rankBack(HeadlessSession& session) {
    return closesToLobby(session, RankLayer::kName);
}

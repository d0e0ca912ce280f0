/*
 * Walks through the tournament page and the leaderboard from the lobby and back. Each step taps a
 * button by its node path, then waits until a page of the right name reports the wanted page or
 * category. tournamentList() and rankLevel() open the two pages from the lobby; the tab steps need
 * them open, and the back steps close them again. A tap needs the page it aims at on the running
 * scene, so the order of the steps matters.
 */
#include "app/TournamentTourSteps.h"

#include <cstdio>
#include <functional>
#include <string>

#include "app/EmbeddedServer.h"
#include "app/HeadlessSession.h"
#include "app/HeadlessTour.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "lobby/CommonTopLayer.h"
#include "lobby/MenuScene.h"
#include "tournament/RankLayer.h"
#include "tournament/TournamentLayer.h"

namespace {

// Text and not a number, since it is passed on as a command argument.
constexpr const char* kTheme = "1";
// Long enough for the pictures of the leaderboard to arrive and the particles to show.
constexpr double kSettleSeconds = 1.0;

bool fail(const std::string& reason) {
    engine::Log::error("tour", reason);
    return false;
}

std::string lobbyButton(const char* name) {
    return std::string(MenuScene::kTopLayerName) + "/" + MenuScene::kBottomBarName + "/" + name;
}

// Both pages carry a top bar under the same node name, so the path starts at the page to reach the
// right one.
std::string pageButton(const char* page, const std::string& below) {
    return std::string(page) + "/" + CommonTopLayer::kName + "/" + below;
}

// The format has a place for the tab's number: "tab%d" with 2 would give "tab2". The buffer holds
// 15 characters and the end mark; a longer name would be cut short and the tap would miss its
// node.
std::string tabOf(const char* page, const char* format, int tab) {
    char name[16];
    std::snprintf(name, sizeof name, format, tab);
    return pageButton(page, name);
}

// Waits for the page of that name that `shows` accepts (a tab's answer replaces the old page).
template <typename Layer>
Layer* waitForLayer(HeadlessSession& session, const char* name,
                    const std::function<bool(const Layer&)>& shows) {
    // Looks the page up by name at every call and keeps no pointer between frames, because the
    // page found earlier may have been replaced and destroyed by then.
    const auto shown = [&session, name, &shows]() -> Layer* {
        auto* layer = dynamic_cast<Layer*>(session.runningScene()->getChildByName(name));
        return layer != nullptr && shows(*layer) ? layer : nullptr;
    };
    session.runUntil([&shown] { return shown() != nullptr; }, HeadlessTour::kAnswerWaitSeconds);
    // Asked once more after the wait: the accepted page, or null if the time ran out.
    return shown();
}

// The page number is part of the wait, so the page that was open before the tap is not taken for
// the new one.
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
    // Waits for the category and not just for a leaderboard, since the previous board has the same
    // node name and may still be up.
    const RankLayer* board = waitForLayer<RankLayer>(
        session, RankLayer::kName,
        [what](const RankLayer& shown) { return shown.getCategory() == what; });
    if (board == nullptr) {
        return fail("leaderboard " + std::to_string(what) + " did not open");
    }
    bool listed = false;
    for (const Rank& rank : board->getRanks()) {
        // A "1" in self marks the guest's own row; one such row anywhere on the board is enough.
        listed = listed || rank.self == "1";
    }
    if (listsGuest && !listed) {
        return fail("leaderboard " + std::to_string(what) + " does not list the guest");
    }
    session.runFor(kSettleSeconds);
    return true;
}

bool openBoardByTab(HeadlessSession& session, int what, bool listsGuest) {
    // A failed tap ends the step here, without spending the wait on a board that will not come.
    return session.tap(tabOf(RankLayer::kName, RankLayer::kTabName, what)) &&
           showsBoard(session, what, listsGuest);
}

// The page's back button leaves the lobby as it was, with no page of that name on it.
bool closesToLobby(HeadlessSession& session, const char* page) {
    if (!session.tap(pageButton(
            page, std::string(CommonTopLayer::kBarName) + "/" + CommonTopLayer::kBackName))) {
        return false;
    }
    // One frame is run so that the tap's effect has reached the scene before it is looked at.
    session.stepFrame();
    // Both conditions are needed: the page is a child of the lobby scene, so the lobby counts as
    // running even while the page still covers it.
    if (dynamic_cast<MenuScene*>(session.runningScene()) == nullptr ||
        session.runningScene()->getChildByName(page) != nullptr) {
        return fail(std::string("the back button of ") + page + " did not return to the lobby");
    }
    return true;
}

}  // namespace

bool TournamentTourSteps::tournamentList(HeadlessSession& session) {
    // Refused while the schedule's round of the theme runs, which serves as well.
    std::string output;
    // Asks the server for a 30-minute round, so that the list has something to show. Neither the
    // result nor the output is looked at; the check for an empty list below decides.
    EmbeddedServer::admin(engine::FileUtils::getInstance()->getWritablePath(),
                          {"tournament", "start", "--theme", kTheme, "--minutes", "30"}, output);
    // The tap comes after the round was requested, so the page is opened with that round already
    // under way.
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

bool TournamentTourSteps::tournamentIntroduction(HeadlessSession& session) {
    // Switches tabs on the page tournamentList() left open; the lobby button is not used again.
    return session.tap(tabOf(TournamentLayer::kName, TournamentLayer::kTabName,
                             TournamentLayer::Introduction)) &&
           showsTournamentPage(session, TournamentLayer::Introduction);
}

bool TournamentTourSteps::tournamentBack(HeadlessSession& session) {
    return closesToLobby(session, TournamentLayer::kName);
}

bool TournamentTourSteps::rankLevel(HeadlessSession& session) {
    // The lobby's button opens the leaderboard on category 0, so no tab is tapped for this board.
    return session.tap(lobbyButton(MenuScene::kRankButtonName)) && showsBoard(session, 0, true);
}

bool TournamentTourSteps::rankRiches(HeadlessSession& session) {
    return openBoardByTab(session, 1, true);
}

bool TournamentTourSteps::rankPoints(HeadlessSession& session) {
    // With false, the board only has to open; a guest without points may be absent from it.
    return openBoardByTab(session, 2, false);
}

bool TournamentTourSteps::rankTopWin(HeadlessSession& session) {
    return openBoardByTab(session, 3, false);
}

bool TournamentTourSteps::rankBack(HeadlessSession& session) {
    return closesToLobby(session, RankLayer::kName);
}

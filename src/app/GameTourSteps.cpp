/*
 * Plays the slot machine through taps on named nodes and judges the outcome from the scene, its
 * state machine and the Server's record of the player. The steps lean on one another:
 * linesAndBetChanged opens theme 1, and the later ones only look it up with runningGame, so they
 * fail when another scene is shown. The last three hand a spin warning on: lowCoinsWarning leaves
 * it open, the clock step leaves it through its purchase button and provokes a second one, and
 * backToLobby taps that one's way out. Waiting goes through the session, which steps the frames.
 */
#include "app/GameTourSteps.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/HeadlessSession.h"
#include "app/HeadlessTour.h"
#include "device/LocalLanguage.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "game/AutoSpinMenu.h"
#include "game/BottomBar.h"
#include "game/GameScene.h"
#include "game/LineLayer.h"
#include "game/ResultPresenter.h"
#include "game/SpinWarningLayer.h"
#include "game/Theme.h"
#include "lobby/MenuScene.h"
#include "net/Server.h"
#include "rewards/ShopLayer.h"

namespace {

constexpr int kTourTheme = 1;
// Long enough for every spin of a play to come to rest, in real seconds without drawing.
constexpr double kPlaySeconds = 120.0;
// Theme 1 (12 symbols): every cell an 8, and three scatters (10) on the top row.
constexpr const char* kAllEights = "8,8,8,8,8,8,8,8,8,8,8,8,8,8,8";
constexpr const char* kThreeScatters = "10,10,10,1,2,3,4,5,6,7,0,1,2,3,4";
constexpr int kAutoSpins = 10;
// These paths start below the running scene and end in a slash, so that a child's name can be
// appended. kSpin reads kBar while both are initialised at start-up, in the order they stand here,
// so kBar has to come first.
const std::string kBar = std::string(GameScene::kLayerName) + "/" + BottomBar::kName + "/";
const std::string kSpin = kBar + BottomBar::kSpinName;
const std::string kWarning = std::string(SpinWarningLayer::kName) + "/Window/";

bool fail(const std::string& reason) {
    engine::Log::error("tour", reason);
    return false;
}

// A bonus game won or a level-up meanwhile opens an overlay, which holds the machine: it is
// closed (a bonus game's chips stay on the server), which lets the machine go on. A spin warning
// stays: only its buttons end the spin it stands for.
void closeOverlays(GameScene& game) {
    for (const auto& child : game.getChildren()) {
        if (child->getName() != GameScene::kLayerName &&
            child->getName() != SpinWarningLayer::kName) {
            // Removing a child changes the list the loop walks over, so the function returns at
            // once. One call closes at most one overlay; a second one goes when atRest is polled
            // again in the next frame.
            child->removeFromParent();
            return;
        }
    }
}

// A condition that also acts: each poll first closes an overlay, since the machine would otherwise
// stay held. The Rest state alone is not enough, because the machine may pass through it between
// two free or auto spins; both counts must be zero too.
bool atRest(GameScene& game) {
    closeOverlays(game);
    return game.getMachine().state() == SpinStateMachine::State::Rest &&
           game.getMachine().freeSpinCount() == 0 && game.getMachine().autoSpinCount() == 0;
}

// The coins the record shows match what the server answered last: the record reload after the
// spin came back.
bool waitForRest(HeadlessSession& session, GameScene& game) {
    if (!session.runUndrawnUntil([&game] { return atRest(game); }, kPlaySeconds)) {
        return fail("the spin did not come to rest");
    }
    // Eighteen frames of 1/60 s. The frame clock stands still while a request is in flight, so a
    // slow answer does not use this time up.
    session.runFor(0.3);
    return true;
}

// A missing node and a node that is no label both give an empty string, which no number compared
// with it can equal, so the calling check fails.
std::string label(HeadlessSession& session, const std::string& path) {
    auto* text = dynamic_cast<engine::Label*>(session.findNode(path));
    return text != nullptr ? text->getString() : "";
}

// The symbols are queued before the tap, so that the spin it asks for finds them waiting. True
// means only that the button was found and touched; whether the forced result came is for the
// caller to wait for.
bool forceAndSpin(HeadlessSession& session, const char* symbols) {
    if (!session.forceSpins(Server::getIDCode(), kTourTheme, symbols, 1)) {
        return fail("the tour's server took no forced spin");
    }
    return session.tap(kSpin);
}

}  // namespace

GameScene* GameTourSteps::runningGame(HeadlessSession& session, int gid) {
    auto* game = dynamic_cast<GameScene*>(session.runningScene());
    return game != nullptr && game->getInfo().gid == gid ? game : nullptr;
}

GameScene* GameTourSteps::openTheme(HeadlessSession& session, int gid) {
    if (GameScene* game = runningGame(session, gid)) {
        return game;
    }
    GameScene::load(gid);
    session.runUntil([&session, gid] { return runningGame(session, gid) != nullptr; },
                     HeadlessTour::kAnswerWaitSeconds);
    // The wait's own result is dropped: the scene is looked up again, and null tells the caller
    // that the theme did not come in time.
    GameScene* game = runningGame(session, gid);
    // Half a second of frame time, which is 30 frames; waiting for the answer comes on top of it.
    if (game != nullptr) {
        // The entry's query of pending spins.
        session.runFor(0.5);
    }
    return game;
}

bool GameTourSteps::everyThemeOpened(HeadlessSession& session) {
    for (int gid = Theme::kFirstTheme; gid < Theme::kFirstTheme + Theme::kThemeCount; ++gid) {
        GameScene* game = openTheme(session, gid);
        if (game == nullptr) {
            return fail("theme " + std::to_string(gid) + " did not open");
        }
        // Checked on a freshly opened theme, before any step has changed the line selection, when
        // the line layer should hold all maxline lines.
        if (game->getReels().cell(0)->getAnimNode() == nullptr ||
            game->getLineLayer()->getLines().size() !=
                static_cast<std::size_t>(game->getInfo().maxline)) {
            return fail("theme " + std::to_string(gid) + " shows no symbols or not all its lines");
        }
    }
    return true;
}

bool GameTourSteps::linesAndBetChanged(HeadlessSession& session) {
    GameScene* game = openTheme(session, kTourTheme);
    if (game == nullptr) {
        return fail("theme 1 did not open");
    }
    // Kept before the taps for comparison: if the theme starts with 20 lines, the selection must
    // hold 19 afterwards and the bottom bar must read "19".
    const int lines = game->getSelection().lineCount();
    if (!session.tap(kBar + BottomBar::kLineMinusName) ||
        !session.tap(kBar + BottomBar::kBetMinusName)) {
        return false;
    }
    session.runFor(0.2);
    if (game->getSelection().lineCount() != lines - 1 ||
        label(session, kBar + "Lines/" + BottomBar::kLinesValueName) != std::to_string(lines - 1)) {
        return fail("the line count did not go down by one");
    }
    // The label is compared with the selection's total passed through the same formatter, so a
    // change of number format does not break the step.
    if (label(session, kBar + "Totals/" + BottomBar::kTotalValueName) !=
        BetSelection::format(game->getSelection().totalBet())) {
        return fail("the total bet is not lines times bet");
    }
    return true;
}

bool GameTourSteps::paidSpin(HeadlessSession& session) {
    GameScene* game = runningGame(session, kTourTheme);
    if (game == nullptr) {
        return fail("theme 1 is not shown");
    }
    const double coins = Server::getUserCoins();
    if (!session.tap(kSpin) || !waitForRest(session, *game)) {
        return false;
    }
    // A win as large as the bet leaves the balance where it was, so unchanged coins fail the step
    // only when the line layer shows no line either.
    if (Server::getUserCoins() == coins && game->getLineLayer()->getLines().empty()) {
        return fail("the spin changed no coins");
    }
    return true;
}

bool GameTourSteps::autoSpinOfTen(HeadlessSession& session) {
    GameScene* game = runningGame(session, kTourTheme);
    if (game == nullptr) {
        return fail("theme 1 is not shown");
    }
    // Held for a second, the spin button opens the menu.
    if (!game->getBottomBar().spin()->isEnabled()) {
        return fail("the spin button is disabled at rest");
    }
    // The events go straight to the button because the session's tap lifts the finger one frame
    // after pressing it, which would be a plain spin. The 1.1 s in between are 66 frames.
    game->getBottomBar().spin()->sendActionsForControlEvents(engine::Control::EventType::TouchDown);
    session.runFor(1.1);
    game->getBottomBar().spin()->sendActionsForControlEvents(
        engine::Control::EventType::TouchUpInside);
    if (!session.tap(kBar + std::string(AutoSpinMenu::kName) + "/" + AutoSpinMenu::entryName(0))) {
        return false;
    }
    // The count runs down as spins are played: from 50, for example, the wait below ends at 40 or
    // less. It also needs the spin button enabled, since the next tap has to reach it.
    const int first = game->getMachine().autoSpinCount();
    const bool played = session.runUndrawnUntil(
        [game, first] {
            return game->getMachine().autoSpinCount() <= first - kAutoSpins &&
                   game->getBottomBar().spin()->isEnabled();
        },
        kPlaySeconds);
    if (!played) {
        return fail("the auto spin did not make 10 spins");
    }
    // During a paid auto spin the spin button ends it.
    if (!session.tap(kSpin) || game->getMachine().autoSpinCount() != 0) {
        return fail("the spin button did not end the auto spin");
    }
    return waitForRest(session, *game);
}

bool GameTourSteps::forcedBigWin(HeadlessSession& session) {
    GameScene* game = runningGame(session, kTourTheme);
    if (game == nullptr || !forceAndSpin(session, kAllEights)) {
        return fail("the big win could not be spun");
    }
    // Polling atRest here would take the animation off again, as it is one more child of the scene
    // to closeOverlays. The step ends with the animation still showing, for the picture;
    // forcedFreeSpins waits for rest before it spins.
    const bool shown = session.runUndrawnUntil(
        [game] { return game->getChildByName(ResultPresenter::kAnimationName) != nullptr; },
        kPlaySeconds);
    if (!shown) {
        return fail("the big win did not show");
    }
    // Half-way through its animation in the picture.
    session.runFor(0.8);
    return true;
}

bool GameTourSteps::forcedFreeSpins(HeadlessSession& session) {
    GameScene* game = runningGame(session, kTourTheme);
    if (game == nullptr || !waitForRest(session, *game) || !forceAndSpin(session, kThreeScatters)) {
        return fail("the free spins could not be spun");
    }
    if (!session.runUndrawnUntil([game] { return game->getMachine().freeSpinCount() > 0; },
                                 kPlaySeconds)) {
        return fail("the scatters won no free spins");
    }
    // Taken once the free spins are there. Their wins may raise the balance while they play out,
    // so only a drop counts as a failure.
    const double coins = Server::getUserCoins();
    if (!waitForRest(session, *game)) {
        return false;
    }
    if (Server::getUserCoins() < coins) {
        return fail("free spins cost coins");
    }
    return true;
}

bool GameTourSteps::lowCoinsWarning(HeadlessSession& session) {
    GameScene* game = runningGame(session, kTourTheme);
    if (game == nullptr || !session.tap(kBar + BottomBar::kMaxBetName)) {
        return fail("the maximum bet could not be set");
    }
    // The record shows fewer coins than the highest total bet (as after a loss elsewhere).
    Server::setUserCoins(std::floor(game->getSelection().totalBet() / 2));
    if (!session.tap(kSpin)) {
        return false;
    }
    session.runFor(0.3);
    auto* warning = dynamic_cast<SpinWarningLayer*>(game->getChildByName(SpinWarningLayer::kName));
    if (warning == nullptr || !warning->isLessCoins() ||
        session.findNode(kWarning + SpinWarningLayer::kPurchaseName) == nullptr) {
        return fail("no less-coins warning with the shop's way out");
    }
    return true;
}

bool GameTourSteps::spinWithoutServerClockRefused(HeadlessSession& session) {
    GameScene* game = runningGame(session, kTourTheme);
    if (game == nullptr || !session.tap(kWarning + SpinWarningLayer::kPurchaseName)) {
        return fail("the less-coins warning could not be left");
    }
    // The shop closes; the record comes back from the server.
    for (const auto& child : game->getChildren()) {
        if (dynamic_cast<ShopLayer*>(child.get()) != nullptr) {
            // The loop must stop after the removal, because the list it walks over has changed.
            child->removeFromParent();
            break;
        }
    }
    // Shared with the callback, which may still run after the wait has timed out and this function
    // has returned. An empty optional means no answer yet, so an answer of failure ends the wait
    // as well.
    auto loaded = std::make_shared<std::optional<bool>>();
    Server::loadInfo([loaded](bool ok) { *loaded = ok; }, false);
    session.runUntil([&loaded] { return loaded->has_value(); }, HeadlessTour::kAnswerWaitSeconds);
    // Zero stands for a clock not known; backToLobby later waits for a value above it. The spin
    // has to be tapped before a handshake sets the clock again.
    Server::setServerTime(0);
    if (!session.tap(kSpin)) {
        return false;
    }
    session.runFor(0.3);
    auto* warning = dynamic_cast<SpinWarningLayer*>(game->getChildByName(SpinWarningLayer::kName));
    if (warning == nullptr ||
        warning->getMessage() != LocalLanguage::getInstance()->localizedString("NeedServer")) {
        return fail("the spin without the server's clock was not refused with NeedServer");
    }
    return true;
}

bool GameTourSteps::backToLobby(HeadlessSession& session) {
    if (!session.tap(kWarning + SpinWarningLayer::kGiveUpName)) {
        return false;
    }
    session.runUntil([&session] { return dynamic_cast<MenuScene*>(session.runningScene()); },
                     HeadlessTour::kAnswerWaitSeconds);
    if (dynamic_cast<MenuScene*>(session.runningScene()) == nullptr) {
        return fail("the lobby did not follow the warning's way back");
    }
    // The keep-alive handshake tells the clock again; the lobby's bonus button, which waits
    // for the clock, looks for it once a second and then shows its countdown.
    session.runUntil([] { return Server::getServerTime() > 0; }, HeadlessTour::kAnswerWaitSeconds);
    // Ninety frames, longer than the button's one-second interval, so one of its looks falls
    // inside wherever the interval began.
    session.runFor(1.5);
    return true;
}

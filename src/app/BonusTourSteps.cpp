#include "app/BonusTourSteps.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/EmbeddedServer.h"
#include "app/GameTourSteps.h"
#include "app/HeadlessSession.h"
#include "app/HeadlessTour.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/BonusLayer.h"
#include "game/BonusResultLayer.h"
#include "game/BottomBar.h"
#include "game/GameScene.h"
#include "game/PaytableLayer.h"
#include "game/PaytablePages.h"
#include "lobby/CommonTopLayer.h"
#include "lobby/NodeFactory.h"
#include "net/Server.h"

namespace {

constexpr int kFirstTheme = 1;
constexpr int kPaytableTheme = 4;
// Theme 4 and its bets open at level 18.
constexpr int kThemeFourLevel = 18;
// Long enough for a whole bonus game, in real seconds without drawing.
constexpr double kPlaySeconds = 120.0;
// Into the run of the light, for the picture of a play.
constexpr double kLightSeconds = 1.2;
// Into the result popup's entrance.
constexpr double kResultSeconds = 1.0;
// A bonus game of 10 chips ends within a few plays; free plays run by themselves.
constexpr int kMaxPlays = 20;
// The guest's level and experience before theme 4's game raised the level.
unsigned levelBefore = 1;
std::uint64_t expBefore = 0;
const std::string kLayer = std::string(BonusLayer::kName) + "/";
const std::string kPaytable = std::string(PaytableLayer::kName) + "/";

// Three bonus symbols on the top row (the last element: 12 in theme 1, 13 in theme 4).
std::string threeBonusSymbols(int gid) {
    const std::string bonus = gid == kPaytableTheme ? "12" : "11";
    return bonus + "," + bonus + "," + bonus + ",1,2,3,4,5,6,7,0,1,2,3,4";
}

bool fail(const std::string& reason) {
    engine::Log::error("tour", reason);
    return false;
}

BonusLayer* bonusLayer(HeadlessSession& session) {
    engine::Scene* scene = session.runningScene();
    return scene != nullptr ? dynamic_cast<BonusLayer*>(scene->getChildByName(BonusLayer::kName))
                            : nullptr;
}

bool atRest(GameScene& game) {
    return game.getMachine().state() == SpinStateMachine::State::Rest &&
           game.getMachine().freeSpinCount() == 0;
}

// Puts the signed-in player at `level` with `exp` into it on the tour's server and reloads the
// record.
bool setLevel(HeadlessSession& session, unsigned level, std::uint64_t exp) {
    std::string output;
    const int status =
        EmbeddedServer::admin(engine::FileUtils::getInstance()->getWritablePath(),
                              {"set-level", "--player", Server::getIDCode(), "--level",
                               std::to_string(level), "--exp", std::to_string(exp)},
                              output);
    if (status != 0) {
        return fail("set-level refused: " + output);
    }
    auto loaded = std::make_shared<std::optional<bool>>();
    Server::loadInfo([loaded](bool ok) { *loaded = ok; }, false);
    session.runUntil([&loaded] { return loaded->has_value(); }, HeadlessTour::kAnswerWaitSeconds);
    if (!loaded->value_or(false) || Server::getUserLevel() != level) {
        return fail("the record did not come back at level " + std::to_string(level));
    }
    return true;
}

// Theme `gid` at rest spins forced bonus symbols, and the bonus game opens over it.
BonusLayer* winBonusGame(HeadlessSession& session, int gid) {
    GameScene* game = GameTourSteps::openTheme(session, gid);
    if (game == nullptr ||
        !session.runUndrawnUntil([game] { return atRest(*game); }, kPlaySeconds)) {
        fail("theme " + std::to_string(gid) + " is not at rest");
        return nullptr;
    }
    if (!session.forceSpins(Server::getIDCode(), gid, threeBonusSymbols(gid), 1)) {
        fail("the tour's server took no forced spin");
        return nullptr;
    }
    const std::string spin =
        std::string(GameScene::kLayerName) + "/" + BottomBar::kName + "/" + BottomBar::kSpinName;
    if (!session.tap(spin) ||
        !session.runUndrawnUntil([&session] { return bonusLayer(session) != nullptr; },
                                 kPlaySeconds)) {
        fail("the bonus symbols of theme " + std::to_string(gid) + " opened no bonus game");
        return nullptr;
    }
    session.runFor(0.5);
    return bonusLayer(session);
}

// All-plus puts one chip on every bar, and bar 0 (item 8) takes a second one; then go.
bool placeChipsAndGo(HeadlessSession& session, BonusLayer& layer) {
    if (!session.tap(kLayer + BonusLayer::kAllPlusName) ||
        !session.tap(kLayer + NodeFactory::numbered(BonusLayer::kBarName, 0)) ||
        !session.tap(kLayer + BonusLayer::kGoName)) {
        return false;
    }
    if (layer.getGame().lightState() == BonusGame::kIdle) {
        return fail("go started no play");
    }
    session.runFor(kLightSeconds);
    return true;
}

bool resultShown(BonusLayer& layer) {
    return layer.getChildByName(BonusResultLayer::kName) != nullptr;
}

// The play under way and the next paid ones (the stake placed again, or all-plus when no bar
// kept its chips) until the result popup shows.
bool playToTheEnd(HeadlessSession& session) {
    BonusLayer* layer = bonusLayer(session);
    for (int play = 0; layer != nullptr && play < kMaxPlays; ++play) {
        const bool settled = session.runUndrawnUntil(
            [layer] {
                const bool ended = layer->getChildByName(BonusLayer::kFinalGuardName) != nullptr;
                return ended ? resultShown(*layer)
                             : layer->getGame().lightState() == BonusGame::kIdle;
            },
            kPlaySeconds);
        if (!settled) {
            return fail("a bonus play did not come to rest");
        }
        if (resultShown(*layer)) {
            session.runFor(kResultSeconds);
            return true;
        }
        if (layer->getGame().bars().total() == 0 &&
            !session.tap(kLayer + BonusLayer::kAllPlusName)) {
            return false;
        }
        if (!session.tap(kLayer + BonusLayer::kGoName)) {
            return false;
        }
    }
    return fail("the bonus game did not end");
}

// The result popup's button closes the game; the machine below comes to rest.
bool backToGame(HeadlessSession& session, int gid) {
    const std::string back = kLayer + BonusResultLayer::kName + "/" +
                             BonusResultLayer::kWindowName + "/" + BonusResultLayer::kBackName;
    GameScene* game = GameTourSteps::runningGame(session, gid);
    if (game == nullptr || !session.tap(back) ||
        !session.runUndrawnUntil(
            [&session, game] { return bonusLayer(session) == nullptr && atRest(*game); },
            kPlaySeconds)) {
        return fail("the bonus result did not lead back to theme " + std::to_string(gid));
    }
    return true;
}

bool showsPage(HeadlessSession& session, int page) {
    auto* paytable = dynamic_cast<PaytableLayer*>(session.findNode(PaytableLayer::kName));
    if (paytable == nullptr || paytable->getPage() != page) {
        return fail("the paytable does not show page " + std::to_string(page));
    }
    session.runFor(0.3);
    return true;
}

bool tabTo(HeadlessSession& session, int page) {
    return session.tap(kPaytable + NodeFactory::numbered(PaytableLayer::kTabName, page)) &&
           showsPage(session, page);
}

}  // namespace

bool BonusTourSteps::bonusHelp(HeadlessSession& session) {
    BonusLayer* layer = winBonusGame(session, kFirstTheme);
    if (layer == nullptr || layer->getChildByName(BonusLayer::kHelpOverlayName) == nullptr) {
        return fail("the first bonus game showed no help");
    }
    return true;
}

bool BonusTourSteps::bonusGameThemeOne(HeadlessSession& session) {
    BonusLayer* layer = bonusLayer(session);
    // A touch anywhere on the help closes it.
    if (layer == nullptr || !session.tap(kLayer + BonusLayer::kHelpOverlayName)) {
        return fail("the help of the bonus game could not be closed");
    }
    return placeChipsAndGo(session, *layer);
}

bool BonusTourSteps::bonusResultThemeOne(HeadlessSession& session) {
    return playToTheEnd(session);
}

bool BonusTourSteps::bonusGameThemeFour(HeadlessSession& session) {
    if (!backToGame(session, kFirstTheme)) {
        return false;
    }
    // The guest's level for the rest of the tour comes back when the paytable closes.
    levelBefore = Server::getUserLevel();
    expBefore = Server::getUserExp();
    if (!setLevel(session, kThemeFourLevel, 0)) {
        return false;
    }
    BonusLayer* layer = winBonusGame(session, kPaytableTheme);
    return layer != nullptr && placeChipsAndGo(session, *layer);
}

bool BonusTourSteps::bonusResultThemeFour(HeadlessSession& session) {
    return playToTheEnd(session);
}

bool BonusTourSteps::paytableScoring(HeadlessSession& session) {
    if (!backToGame(session, kPaytableTheme)) {
        return false;
    }
    const std::string button = std::string(GameScene::kLayerName) + "/" + BottomBar::kName + "/" +
                               BottomBar::kPayTableName;
    return session.tap(button) && showsPage(session, PaytablePages::kScoring);
}

bool BonusTourSteps::paytableSpecial(HeadlessSession& session) {
    return tabTo(session, PaytablePages::kSpecial);
}

bool BonusTourSteps::paytableRule(HeadlessSession& session) {
    return tabTo(session, PaytablePages::kRule);
}

bool BonusTourSteps::paytableBack(HeadlessSession& session) {
    const std::string back = kPaytable + CommonTopLayer::kName + "/" + CommonTopLayer::kBarName +
                             "/" + CommonTopLayer::kBackName;
    if (!session.tap(back)) {
        return false;
    }
    session.runFor(0.2);
    if (session.runningScene()->getChildByName(PaytableLayer::kName) != nullptr) {
        return fail("the back button left the paytable open");
    }
    GameScene* game = GameTourSteps::openTheme(session, kFirstTheme);
    if (game == nullptr || !setLevel(session, levelBefore, expBefore)) {
        return fail("theme 1 did not open again");
    }
    session.runFor(0.5);
    return true;
}

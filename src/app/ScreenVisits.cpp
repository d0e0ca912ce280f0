/*
 * Builds a table of screen visits, each a name with a function that opens the screen and one that
 * leaves it, both run on a headless session and telling whether they worked. Popups are added to
 * the running scene or opened by their own static call, and removed afterwards; the paytable and
 * the bonus enter the game scene first and return to the lobby at the end. A successful leave ends
 * in the lobby, where the popup visits start, so visits can be repeated and reordered once
 * reachLobby() has succeeded.
 */
#include "app/ScreenVisits.h"

#include <algorithm>

#include "account/LoginScene.h"
#include "account/SettingLayer.h"
#include "app/GameApplication.h"
#include "app/HeadlessSession.h"
#include "app/LoadingScene.h"
#include "app/LobbyTourSteps.h"
#include "app/LoginTourSteps.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "game/BonusLayer.h"
#include "game/GameScene.h"
#include "game/LobbyRoute.h"
#include "game/PaytableLayer.h"
#include "lobby/AccountLevelLayer.h"
#include "lobby/CommonTopLayer.h"
#include "lobby/MenuScene.h"
#include "lobby/StatusLayer.h"
#include "net/Server.h"
#include "rewards/BankLayer.h"
#include "rewards/InviteLayer.h"
#include "rewards/LotteryLayer.h"
#include "rewards/ShopLayer.h"
#include "rewards/VIPLayer.h"
#include "tournament/RankLayer.h"
#include "tournament/TournamentLayer.h"

namespace {

// A popup's opening animation is over by then.
constexpr double kSettleSeconds = 0.5;

bool fail(const std::string& reason) {
    engine::Log::error("visits", reason);
    return false;
}

// Null both when no scene is running and when the running one is of another type, so a single test
// covers both.
template <typename SceneType>
SceneType* shown(HeadlessSession& session) {
    return dynamic_cast<SceneType*>(session.runningScene());
}

engine::Node* child(HeadlessSession& session, const std::string& name) {
    engine::Scene* scene = session.runningScene();
    return scene != nullptr ? scene->getChildByName(name) : nullptr;
}

// Waits for a scene of that type other than the one shown now.
template <typename SceneType>
bool waitForNew(HeadlessSession& session, const char* what) {
    // The scene shown at the call counts as the old one, so callers ask for the change and then
    // wait at once, with no frames run between. Holding a reference keeps its address from being
    // reused by the new scene, which would defeat the comparison.
    const engine::RefPtr<engine::Scene> before = session.runningScene();
    const bool came = session.runUntil(
        [&] { return shown<SceneType>(session) != nullptr && session.runningScene() != before; },
        ScreenVisits::kWaitSeconds);
    return came || fail(std::string("no ") + what + " came");
}

bool waitForChild(HeadlessSession& session, const std::string& name) {
    const bool came = session.runUntil([&] { return child(session, name) != nullptr; },
                                       ScreenVisits::kWaitSeconds);
    if (!came) {
        return fail(name + " did not open");
    }
    session.runFor(kSettleSeconds);
    return true;
}

bool lobbyAgain(HeadlessSession& session) {
    if (!waitForNew<MenuScene>(session, "lobby")) {
        return false;
    }
    return LobbyTourSteps::settle(session, *shown<MenuScene>(session));
}

bool enterLobby(HeadlessSession& session) {
    const std::string idCode = Server::getIDCode();
    // Goes through the loading scene even when the lobby is already showing, because lobbyAgain()
    // accepts only a different scene object. The ID code is captured by value, as the loading
    // scene calls the factory later.
    LoadingScene::replaceWith([idCode] { return GameApplication::createFirstScene(idCode); });
    return lobbyAgain(session);
}

// Leaving the lobby means staying in it, so there is only a check that it is still shown.
bool stayInLobby(HeadlessSession& session) {
    return shown<MenuScene>(session) != nullptr || fail("the lobby is not shown");
}

bool enterGame(HeadlessSession& session) {
    GameScene::load(ScreenVisits::kTheme);
    if (!waitForNew<GameScene>(session, "game scene")) {
        return false;
    }
    session.runFor(kSettleSeconds);  // the entry's query of pending spins
    return true;
}

bool leaveGame(HeadlessSession& session) {
    LobbyRoute::open();
    return lobbyAgain(session);
}

// Opens a layer over the game scene.
bool enterOverGame(HeadlessSession& session, const std::function<void(GameScene&)>& open,
                   const char* name) {
    if (!enterGame(session)) {
        return false;
    }
    // enterGame() succeeded, so a GameScene is running and the cast cannot give null here.
    open(*shown<GameScene>(session));
    return waitForChild(session, name);
}

// Removes the layer, as its close button does.
std::function<bool(HeadlessSession&)> removal(const char* name) {
    // The lambda keeps the pointer and not a copy of the text, so the name must outlive the visit.
    // The callers pass the layers' own name constants.
    return [name](HeadlessSession& session) {
        if (engine::Node* layer = child(session, name)) {
            layer->removeFromParent();
        }
        // The outcome is judged after a frame and by absence alone: a layer that has already gone
        // counts as removed, while a second one of the same name fails the visit.
        session.stepFrame();
        return child(session, name) == nullptr;
    };
}

bool closeAndLeaveGame(HeadlessSession& session, const char* name) {
    return removal(name)(session) && leaveGame(session);
}

bool enterLogin(HeadlessSession& session) {
    LoadingScene::replaceWith([] { return GameApplication::createFirstScene(""); });
    if (!waitForNew<LoginScene>(session, "login scene")) {
        return false;
    }
    session.runFor(kSettleSeconds);
    return true;
}

// A popup added to the lobby by its own hand.
ScreenVisit popup(const char* name, const std::function<engine::Node*()>& create) {
    return {name,
            [name, create](HeadlessSession& session) {
                // The layer is created inside the visit and not when the table is built, so a
                // repeated visit gets a new one.
                session.runningScene()->addChild(create());
                return waitForChild(session, name);
            },
            removal(name)};
}

// A screen opened by its static `load` (a request first).
ScreenVisit loaded(const char* name, const std::function<void()>& load) {
    return {name,
            [name, load](HeadlessSession& session) {
                // Nothing is added to the scene here: the layer appears by itself some time after
                // the call, so the visit waits for it by name.
                load();
                return waitForChild(session, name);
            },
            removal(name)};
}

ScreenVisit statusPage() {
    const std::string button =
        std::string(CommonTopLayer::kName) + "/" + CommonTopLayer::kBarName + "/";
    return {StatusLayer::kName,
            [button](HeadlessSession& session) {
                return session.tap(button + CommonTopLayer::kStatusName) &&
                       waitForChild(session, StatusLayer::kName);
            },
            [](HeadlessSession& session) {
                // The status page has a top bar of its own with the same node names as the
                // lobby's. Starting the path at StatusLayer makes the tap reach the page's back
                // button and not the bar beneath.
                const std::string back = std::string(StatusLayer::kName) + "/" +
                                         CommonTopLayer::kName + "/" + CommonTopLayer::kBarName +
                                         "/" + CommonTopLayer::kBackName;
                if (!session.tap(back)) {
                    return false;
                }
                // The page gets time to leave after the tap, where removal() needs only a single
                // frame.
                session.runFor(kSettleSeconds);
                return child(session, StatusLayer::kName) == nullptr;
            }};
}

}  // namespace

std::vector<ScreenVisit> ScreenVisits::all() {
    return {
        {"MenuScene", &enterLobby, &stayInLobby},
        {"GameScene", &enterGame, &leaveGame},
        {PaytableLayer::kName,
         [](HeadlessSession& session) {
             return enterOverGame(
                 session, [](GameScene& game) { game.paytableBtnTouchUpInside(); },
                 PaytableLayer::kName);
         },
         [](HeadlessSession& session) { return closeAndLeaveGame(session, PaytableLayer::kName); }},
        {BonusLayer::kName,
         [](HeadlessSession& session) {
             return enterOverGame(
                 session,
                 [](GameScene& game) {
                     // The bonus is put straight onto the game scene, so the visit does not depend
                     // on a spin that wins one.
                     game.addChild(BonusLayer::create({kTheme, 10, 1.0f, "", 0, 0}),
                                   GameScene::kOverlayZOrder);
                 },
                 BonusLayer::kName);
         },
         [](HeadlessSession& session) { return closeAndLeaveGame(session, BonusLayer::kName); }},
        {"LoginScene", &enterLogin, &enterLobby},
        popup(SettingLayer::kName, [] { return SettingLayer::create(); }),
        loaded(TournamentLayer::kName, [] { TournamentLayer::open(); }),
        loaded(RankLayer::kName, [] { RankLayer::open(); }),
        popup(ShopLayer::kName, [] { return ShopLayer::create(); }),
        loaded(VIPLayer::kName, [] { VIPLayer::load(); }),
        loaded(BankLayer::kName, [] { BankLayer::load(); }),
        {LotteryLayer::kName,
         [](HeadlessSession& session) {
             session.runningScene()->addChild(LotteryLayer::create(0));
             return waitForChild(session, LotteryLayer::kName);
         },
         [](HeadlessSession& session) {
             // The close button is the wheel's way out: it releases the wheel's resources.
             return session.tap(std::string(LotteryLayer::kName) + "/CloseButton") &&
                    child(session, LotteryLayer::kName) == nullptr;
         }},
        loaded(InviteLayer::kName, [] { InviteLayer::load(); }),
        statusPage(),
        popup(AccountLevelLayer::kName, [] { return AccountLevelLayer::create(); }),
    };
}

// The result follows the order of the names and not that of the table. A name given twice is
// visited twice, and an unknown one is dropped silently: LoginScene, Nowhere, MenuScene gives two
// visits, login first. A caller can compare the sizes to notice a dropped name.
std::vector<ScreenVisit> ScreenVisits::named(const std::vector<std::string>& names) {
    const std::vector<ScreenVisit> every = all();
    std::vector<ScreenVisit> chosen;
    for (const std::string& name : names) {
        const auto found =
            std::find_if(every.begin(), every.end(),
                         [&name](const ScreenVisit& visit) { return visit.name == name; });
        if (found != every.end()) {
            chosen.push_back(*found);
        }
    }
    return chosen;
}

bool ScreenVisits::reachLobby(HeadlessSession& session) {
    // The wait's own result is not used, because the checks below find out which scene came. If
    // neither did, the last return logs it and fails.
    session.runUntil(
        [&session] {
            return shown<LoginScene>(session) != nullptr || shown<MenuScene>(session) != nullptr;
        },
        kWaitSeconds);
    if (shown<LoginScene>(session) != nullptr) {
        return LoginTourSteps::guestSignIn(session);
    }
    auto* lobby = shown<MenuScene>(session);
    return lobby != nullptr ? LobbyTourSteps::settle(session, *lobby)
                            : fail("neither the login scene nor the lobby came");
}

/*
 * Signs a player in by the guest and the social button and checks that each way ends in a settled
 * lobby with the right account kind stored. Both steps first make sure that the login scene is up,
 * tap through it, and share reachLobby for the wait and the checks on the record.
 */
#include "app/LoginTourSteps.h"

#include <string>

#include "account/GuestWarningLayer.h"
#include "account/LoginScene.h"
#include "app/GameApplication.h"
#include "app/HeadlessSession.h"
#include "app/HeadlessTour.h"
#include "app/LoadingScene.h"
#include "app/LobbyTourSteps.h"
#include "engine/base/Log.h"
#include "lobby/MenuScene.h"
#include "net/PassportType.h"
#include "net/Server.h"

namespace {

bool fail(const std::string& reason) {
    engine::Log::error("tour", reason);
    return false;
}

bool showsLoginScene(HeadlessSession& session) {
    return dynamic_cast<LoginScene*>(session.runningScene()) != nullptr;
}

// Back on the first scene of a player without an ID code (the theme page came in between).
bool onLoginScene(HeadlessSession& session) {
    if (!showsLoginScene(session)) {
        // The empty ID code asks for the first scene of a player who is not signed in. The change
        // goes through a loading scene, so the login scene appears some frames later and has to be
        // waited for.
        LoadingScene::replaceWith([] { return GameApplication::createFirstScene(""); });
        session.runUntil([&session] { return showsLoginScene(session); },
                         HeadlessTour::kAnswerWaitSeconds);
    }
    return showsLoginScene(session) || fail("the login scene is not shown");
}

}  // namespace

bool LoginTourSteps::guestSignIn(HeadlessSession& session) {
    // The order matters: the second tap looks for its button inside the guest warning, which the
    // first tap brings up. The first failure stops the chain.
    if (!onLoginScene(session) || !session.tap(LoginScene::kGuestButtonName) ||
        !session.tap(std::string(GuestWarningLayer::kName) + "/Window/ConfirmButton")) {
        return false;
    }
    if (!reachLobby(session, "guest")) {
        return false;
    }
    // Read after the lobby is reached, since the login has stored the account kind by then.
    return Server::getPassportType() == PassportType::Guest ||
           fail("the guest sign-in stored another account kind");
}

bool LoginTourSteps::socialSignIn(HeadlessSession& session) {
    if (!onLoginScene(session) || !session.tap(LoginScene::kFacebookButtonName)) {
        return false;
    }
    if (!reachLobby(session, "social")) {
        return false;
    }
    return Server::getPassportType() == PassportType::Facebook ||
           fail("the social sign-in stored another account kind");
}

// signIn is used just to word the messages.
bool LoginTourSteps::reachLobby(HeadlessSession& session, const char* signIn) {
    session.runUntil([&session] { return dynamic_cast<MenuScene*>(session.runningScene()); },
                     HeadlessTour::kAnswerWaitSeconds);
    // The scene is looked up again after the wait, so a wait that ran out shows here as a null
    // lobby.
    auto* lobby = dynamic_cast<MenuScene*>(session.runningScene());
    if (lobby == nullptr) {
        return fail(std::string("the lobby did not follow the ") + signIn + " sign-in");
    }
    // Arriving in the lobby is not enough: the login must also have left an ID code and a positive
    // coin balance.
    if (Server::getIDCode().empty() || Server::getUserCoins() <= 0) {
        return fail(std::string("the ") + signIn + " sign-in stored no ID code or no coins");
    }
    return LobbyTourSteps::settle(session, *lobby);
}

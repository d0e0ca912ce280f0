/*
 * Keeps one replaceable callback that install overwrites and goToLobby calls.
 */
#include "lobby/LobbyNavigation.h"

#include <utility>

#include "engine/base/Log.h"

namespace {

// Built empty on first use, so the order of static initialisation does not matter.
LobbyNavigation::GoToLobby& installed() {
    static LobbyNavigation::GoToLobby goToLobby;
    return goToLobby;
}

}  // namespace

void LobbyNavigation::install(GoToLobby goToLobby) {
    installed() = std::move(goToLobby);
}

void LobbyNavigation::goToLobby() {
    if (!installed()) {
        engine::Log::warning("lobby", "no way to the lobby is installed");
        return;
    }
    installed()();
}

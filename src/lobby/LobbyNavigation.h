#pragma once

#include <functional>

// How the top bar's home button reaches the lobby: the application installs the scene change
// (the loading scene with the lobby as the next scene) at start-up, so that the lobby's folder
// does not build the application's scenes itself.
class LobbyNavigation {
public:
    using GoToLobby = std::function<void()>;

    LobbyNavigation() = delete;

    static void install(GoToLobby goToLobby);
    // Runs the installed change; without one it logs a warning and stays.
    static void goToLobby();
};

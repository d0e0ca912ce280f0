#pragma once

// The way from the slot machine back to the lobby, through the loading scene. The lobby is
// still the stand-in first scene (PlaceholderScene "Lobby — coming next"); the lobby screen
// replaces the scene built here.
class LobbyRoute {
public:
    LobbyRoute() = delete;

    static void open();
};

#pragma once

// The way from the slot machine back to the lobby, through the loading scene.
class LobbyRoute {
public:
    LobbyRoute() = delete;

    static void open();
};

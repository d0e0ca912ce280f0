#pragma once

class HeadlessSession;

// The steps of the headless tour, one small function each (see HeadlessTour::steps).
class TourSteps {
public:
    TourSteps() = delete;

    // The game launched, sent its first handshake and shows the loading scene.
    static bool startUp(HeadlessSession& session);
    // The loading scene shows its title while it waits to build the first scene.
    static bool loadingScene(HeadlessSession& session);
    // The first scene (the login scene without a stored ID code, else the lobby) is shown and
    // the handshake told the server's clock.
    static bool firstScene(HeadlessSession& session);
    // Every theme's reel symbols, animating on one page.
    static bool themeSymbols(HeadlessSession& session);
};

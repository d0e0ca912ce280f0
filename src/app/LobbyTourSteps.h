#pragma once

class HeadlessSession;
class MenuScene;

// The lobby's steps of the headless tour (see HeadlessTour::steps).
class LobbyTourSteps {
public:
    LobbyTourSteps() = delete;

    // The lobby has loaded the record and its bonus button offers what the record says.
    static bool settle(HeadlessSession& session, MenuScene& lobby);
    // The daily reward is claimed on the server, so the first time bonus (due at once for a new
    // player) shows; collecting it pays coins and the button counts down to the next one.
    static bool timeBonusCollected(HeadlessSession& session);
    // A theme above the player's level is refused with its unlock level.
    static bool lockedThemeRefused(HeadlessSession& session);
};

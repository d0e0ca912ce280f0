#pragma once

class HeadlessSession;

// The headless tour's steps through the top bar and the level and status screens, on the
// lobby the guest sign-in reached (see HeadlessTour::steps).
class TopBarTourSteps {
public:
    TopBarTourSteps() = delete;

    // The lobby's top bar shows the record's coins and level.
    static bool topBar(HeadlessSession& session);
    // The shop, VIP and bank buttons open their coming-next popups (the bank's stays open).
    static bool placeholderPopups(HeadlessSession& session);
    // The level button opens the level popup.
    static bool levelPopup(HeadlessSession& session);
    // A level gained in the record fills the bar, flashes and opens the level-up popup.
    static bool levelUp(HeadlessSession& session);
    // The status button opens the status page; its tabs show the benefits and the questions.
    static bool statusPage(HeadlessSession& session);
    static bool statusBenefits(HeadlessSession& session);
    static bool statusQuestions(HeadlessSession& session);
    // The page's back button returns to the lobby.
    static bool statusBack(HeadlessSession& session);
};

#pragma once

class HeadlessSession;

// The headless tour's step of the slot machine's tournament panel (see HeadlessTour::steps).
class TournamentPanelTourSteps {
public:
    TournamentPanelTourSteps() = delete;

    // Theme 1, whose round of the timetable runs at the tour's moment, after a paid spin: the
    // panel opened by itself and shows the round with the guest among its places.
    static bool tournamentPanel(HeadlessSession& session);
};

#pragma once

class HeadlessSession;

// The headless tour's steps of the tournament screens and the rank board, opened by the lobby's
// buttons and the pages' tabs and closed by their top bars' back buttons, with a round of theme 1
// run and ended through the embedded server's operator commands.
class TournamentTourSteps {
public:
    TournamentTourSteps() = delete;

    // A round of theme 1 runs (started, or the schedule's); the list shows it.
    static bool tournamentList(HeadlessSession& session);
    static bool tournamentIntroduction(HeadlessSession& session);
    // The page's back button returns to the lobby.
    static bool tournamentBack(HeadlessSession& session);
    // The four leaderboards with the round pictures; the guest is on the level and riches boards.
    static bool rankLevel(HeadlessSession& session);
    static bool rankRiches(HeadlessSession& session);
    static bool rankPoints(HeadlessSession& session);
    static bool rankTopWin(HeadlessSession& session);
    static bool rankBack(HeadlessSession& session);
};

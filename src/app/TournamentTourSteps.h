#pragma once

class HeadlessSession;

// The headless tour's steps of the tournament screens and the rank board, opened on the running
// scene as the lobby's buttons open them, with a round of theme 1 run and ended through the
// embedded server's operator commands.
class TournamentTourSteps {
public:
    TournamentTourSteps() = delete;

    // A round of theme 1 runs (started, or the schedule's); the list shows it.
    static bool tournamentList(HeadlessSession& session);
    static bool tournamentIntroduction(HeadlessSession& session);
    // The four leaderboards with the round pictures; the guest is on the level and riches boards.
    static bool rankLevel(HeadlessSession& session);
    static bool rankRiches(HeadlessSession& session);
    static bool rankPoints(HeadlessSession& session);
    static bool rankTopWin(HeadlessSession& session);
};

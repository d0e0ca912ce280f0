#pragma once

class GameScene;
class HeadlessSession;

// The slot machine's steps of the headless tour (see HeadlessTour::steps): they play theme 1
// of the signed-in guest against the tour's server, whose forced spins show the big win and
// the free spins on demand.
class GameTourSteps {
public:
    GameTourSteps() = delete;

    // The running scene when it is the game scene of theme `gid`, else null.
    static GameScene* runningGame(HeadlessSession& session, int gid);
    // The game scene of theme `gid`, opened through the loading scene unless it runs already,
    // once the entry's query of pending spins answered; null when it did not open.
    static GameScene* openTheme(HeadlessSession& session, int gid);

    // Every theme opens through its game information and the loading scene (the last shown).
    static bool everyThemeOpened(HeadlessSession& session);
    // Theme 1: one line less and the next bet, read out in the bottom bar.
    static bool linesAndBetChanged(HeadlessSession& session);
    // A paid spin comes to rest with the server's balance.
    static bool paidSpin(HeadlessSession& session);
    // Auto spin from the held spin button's menu, ended with a tap after 10 spins.
    static bool autoSpinOfTen(HeadlessSession& session);
    // A forced window of eights: the big-win animation shows.
    static bool forcedBigWin(HeadlessSession& session);
    // Three forced scatters win free spins, which play out on their own.
    static bool forcedFreeSpins(HeadlessSession& session);
    // A bet above the coins: the warning offers only the shop.
    static bool lowCoinsWarning(HeadlessSession& session);
    // Without the server's clock a spin is refused with "NeedServer".
    static bool spinWithoutServerClockRefused(HeadlessSession& session);
    // The warning's "GoLobby" goes back to the lobby.
    static bool backToLobby(HeadlessSession& session);
};

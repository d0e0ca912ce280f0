#pragma once

class HeadlessSession;

// The bonus game's and the paytable's steps of the headless tour (see HeadlessTour::steps):
// forced bonus symbols open the bonus game in theme 1 and theme 4, each played to its result
// against the tour's server; then every page of theme 4's paytable.
class BonusTourSteps {
public:
    BonusTourSteps() = delete;

    // Theme 1: the forced bonus symbols open the bonus game, whose first visit shows the help.
    static bool bonusHelp(HeadlessSession& session);
    // Theme 1: chips on every bar and two on item 8; the light runs.
    static bool bonusGameThemeOne(HeadlessSession& session);
    // Theme 1: the game played to its end shows the coins won.
    static bool bonusResultThemeOne(HeadlessSession& session);
    // Theme 4: the game of its own pictures, chips placed; the light runs.
    static bool bonusGameThemeFour(HeadlessSession& session);
    // Theme 4: the game played to its end shows the coins won.
    static bool bonusResultThemeFour(HeadlessSession& session);
    // Theme 4's paytable: the pay values of its ten ordinary symbols.
    static bool paytableScoring(HeadlessSession& session);
    // The wild, scatter and bonus symbols with their rich texts.
    static bool paytableSpecial(HeadlessSession& session);
    // The paylines, scrolled to the top.
    static bool paytableRule(HeadlessSession& session);
    // The top bar's back button leaves the paytable; theme 1 opens again for the next steps.
    static bool paytableBack(HeadlessSession& session);
};

#pragma once

// Which screen hosts the top bar; it decides the bar's left-most item and its back action.
enum CTLParent {
    CTLParentMenu = 0,   // the lobby: the network indicator, no back action
    CTLParentGame = 1,   // the slot game: home goes to the lobby through the loading scene
    CTLParentLayer = 2,  // a full-screen page: back removes the page
};

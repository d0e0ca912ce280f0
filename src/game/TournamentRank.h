#pragma once

#include <string>

// One leading place of the theme's running tournament in the game scene's panel; GameScene
// names it GameScene::TournamentRank.
struct TournamentRank {
    // The server's "self" text ("1" for the player).
    std::string self;
    std::string image;
    std::string name;
    long double score = 0.0L;
    int ranking = 0;
};

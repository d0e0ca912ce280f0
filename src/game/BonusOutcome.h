#pragma once

// What the server decided for one play of the bonus game.
struct BonusOutcome {
    // The box (0 to 23) the light stops on.
    int result = 0;
    // Free plays won.
    int free = 0;
    // Chips won.
    int prize = 0;
    // The game ends with this play.
    bool final = false;
};

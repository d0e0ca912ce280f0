#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "game/TournamentRank.h"

// The running tournament of the theme as the game scene's panel shows it.
struct TournamentPanelInfo {
    struct Prize {
        // The place as the server writes it: "1", "4-5".
        std::string ranking;
        long double prize = 0.0L;
    };
    // At or below this share of the tournament left, the time bar turns to its second picture.
    static constexpr float kNearEndPercent = 10.0f;

    // Seconds left ("count"); 0 when none runs.
    int seconds = 0;
    // Length in seconds ("total").
    int total = 0;
    int players = 0;
    long double prize = 0.0L;
    std::vector<TournamentRank> ranks;
    std::vector<Prize> prizes;

    // The share of the tournament left, 0 to 100; 0 when the length is not known (0).
    float progressPercent() const {
        if (total <= 0 || seconds <= 0) {
            return 0.0f;
        }
        return seconds >= total ? 100.0f : 100.0f * static_cast<float>(seconds) / total;
    }
    bool isNearEnd() const { return progressPercent() <= kNearEndPercent; }

    // A pool or a score as the panel writes it: whole coins from 1000 on, else two decimals.
    static std::string amountText(long double amount) {
        char text[64];
        std::snprintf(text, sizeof text, amount >= 1000.0L ? "%.0Lf" : "%.2Lf", amount);
        return text;
    }
};

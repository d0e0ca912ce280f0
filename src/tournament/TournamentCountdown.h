#pragma once

#include <vector>

#include "tournament/Tournament.h"

// The running tournaments of the list page and their time left. Every second counts the stored
// seconds down, so a page rebuilt from them shows the time that is left, not the time of the
// last answer. A tournament at its last second ends at the next tick.
class TournamentCountdown {
public:
    // At or below this share of its length a tournament shows the low-time bar.
    static constexpr float kLowTimePercent = 10.0f;

    TournamentCountdown() = default;
    explicit TournamentCountdown(std::vector<Tournament> tournaments)
        : tournaments_(std::move(tournaments)) {}

    const std::vector<Tournament>& tournaments() const { return tournaments_; }
    void replace(std::vector<Tournament> tournaments) { tournaments_ = std::move(tournaments); }

    // One second passed: every tournament with 2 seconds or more loses one; the others end and
    // leave the list. Whether any ended.
    bool tick();

    // count / total as a percentage; 0 for a tournament of no length.
    static float percent(const Tournament& tournament);
    static bool isLowTime(const Tournament& tournament) {
        return percent(tournament) <= kLowTimePercent;
    }

private:
    std::vector<Tournament> tournaments_;
};

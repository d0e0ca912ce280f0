#pragma once

#include <string>
#include <vector>

#include "app/ResourceCounts.h"
#include "app/ScreenVisits.h"

class HeadlessSession;

// Enters and leaves each screen a number of rounds in one run and samples the engine's caches
// and the resident set on the screen and after it left: a screen that keeps what it loaded
// shows as growth over its first visit.
class MemoryRounds {
public:
    // How much a later visit may hold over the first.
    static constexpr double kTolerance = 0.05;
    // How long each visit stays on its screen, in virtual seconds.
    static constexpr double kVisitSeconds = 1.0;

    struct Visit {
        ResourceCounts onScreen;
        ResourceCounts afterLeaving;
    };
    struct Screen {
        std::string name;
        // One per round; fewer when a visit failed.
        std::vector<Visit> visits;
        bool failed = false;
    };

    MemoryRounds(std::vector<ScreenVisit> screens, int rounds);

    // Plays the rounds (each round visits every screen in order) on a session that shows the
    // lobby of a signed-in player; whether every visit came and went.
    bool run(HeadlessSession& session);
    // Whether every later visit of every screen stayed within kTolerance of its first, the
    // resident set included when `withMemory`.
    bool held(bool withMemory) const;
    const std::vector<Screen>& screens() const { return results_; }
    // {"rounds":N,"tolerance":F,"held":B,"screens":[{"name":..,"visits":[{"on":..,"after":..}]}]}
    std::string toJson() const;

private:
    std::vector<ScreenVisit> visits_;
    int rounds_;
    std::vector<Screen> results_;
};

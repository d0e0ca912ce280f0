/*
 * Drops the ended tournaments, then takes a second from the rest.
 */
#include "tournament/TournamentCountdown.h"

#include <algorithm>

bool TournamentCountdown::tick() {
    const auto ended =
        std::remove_if(tournaments_.begin(), tournaments_.end(),
                       [](const Tournament& tournament) { return tournament.count < 2; });
    // Read before the erase, which invalidates the iterator.
    const bool anyEnded = ended != tournaments_.end();
    tournaments_.erase(ended, tournaments_.end());
    for (Tournament& tournament : tournaments_) {
        --tournament.count;
    }
    return anyEnded;
}

float TournamentCountdown::percent(const Tournament& tournament) {
    if (tournament.total <= 0) {
        return 0.0f;
    }
    return static_cast<float>(tournament.count) / static_cast<float>(tournament.total) * 100.0f;
}

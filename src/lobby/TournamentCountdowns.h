#pragma once

#include <map>
#include <optional>
#include <vector>

#include "net/AnswerObject.h"

// The lobby's tournament badges: theme id to the seconds until that theme's running tournament
// ends. A poll replaces them all; between polls they count down once a second here, so that a
// rebuilt badge shows the time left rather than the poll's.
class TournamentCountdowns {
public:
    using Seconds = std::map<int, long>;

    // The countdowns of a "loadTournament" answer: nothing for a failed answer or one without
    // a "list" array; elements whose "gid" or "count" is not a decimal number are skipped, and
    // an id seen twice takes the last count.
    static std::optional<Seconds> read(const std::optional<AnswerObject>& answer);

    void replace(Seconds seconds) { seconds_ = std::move(seconds); }
    // One second passed: every countdown drops by one; the ids that reached zero are removed
    // and returned.
    std::vector<int> tick();
    std::optional<long> secondsLeft(int theme) const;
    const Seconds& all() const { return seconds_; }

private:
    Seconds seconds_;
};

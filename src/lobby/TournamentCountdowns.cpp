/*
 * Reads tournament countdowns from a server answer and counts them down in a map, where an ended
 * theme loses its entry and so has no seconds left rather than zero.
 */
#include "lobby/TournamentCountdowns.h"

std::optional<TournamentCountdowns::Seconds> TournamentCountdowns::read(
    const std::optional<AnswerObject>& answer) {
    if (!answer || !answer->isArray("list")) {
        return std::nullopt;
    }
    Seconds seconds;
    for (const AnswerObject& item : answer->objectsOf("list")) {
        const std::optional<int> theme = item.number<int>("gid");
        const std::optional<long> count = item.number<long>("count");
        if (theme && count) {
            seconds[*theme] = *count;
        }
    }
    return seconds;
}

std::vector<int> TournamentCountdowns::tick() {
    std::vector<int> ended;
    for (auto entry = seconds_.begin(); entry != seconds_.end();) {
        // A count of 1 ends on this tick, as does a zero or negative one, which the reading lets
        // through.
        if (--entry->second <= 0) {
            ended.push_back(entry->first);
            // Erasing returns the following entry, so only the other branch advances.
            entry = seconds_.erase(entry);
        } else {
            ++entry;
        }
    }
    return ended;
}

std::optional<long> TournamentCountdowns::secondsLeft(int theme) const {
    const auto entry = seconds_.find(theme);
    return entry != seconds_.end() ? std::optional<long>(entry->second) : std::nullopt;
}

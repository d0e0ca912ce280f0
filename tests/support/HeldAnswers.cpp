/*
 * Keeps answers in a map sorted by request id, so `ids()` lists them in ascending order whatever
 * order they were held in.
 */
#include "tests/support/HeldAnswers.h"

#include <utility>

void HeldAnswers::hold(std::size_t id, ScriptedAnswer answer) {
    answers_.insert_or_assign(id, std::move(answer));
}

std::vector<std::size_t> HeldAnswers::ids() const {
    std::vector<std::size_t> held;
    for (const auto& [id, answer] : answers_) {
        held.push_back(id);
    }
    return held;
}

std::optional<ScriptedAnswer> HeldAnswers::take(std::size_t id) {
    const auto found = answers_.find(id);
    if (found == answers_.end()) {
        return std::nullopt;
    }
    // The returned copy has its held flag cleared; it is made before the erase, which destroys the
    // stored answer.
    ScriptedAnswer answer = found->second.released();
    answers_.erase(found);
    return answer;
}

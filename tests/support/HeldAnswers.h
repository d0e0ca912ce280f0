#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "tests/support/ScriptedAnswer.h"

// The scripted answers the harness keeps back (`ScriptedAnswer::held`) by request id, until the
// test releases them, one at a time and in any order.
class HeldAnswers {
public:
    void hold(std::size_t id, ScriptedAnswer answer);
    // The held requests, oldest first.
    std::vector<std::size_t> ids() const;
    // The answer held for `id`, no longer held; nothing when `id` is not held.
    std::optional<ScriptedAnswer> take(std::size_t id);

private:
    std::map<std::size_t, ScriptedAnswer> answers_;
};

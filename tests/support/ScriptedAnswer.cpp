/*
 * Builds answers as values: each modifier changes a copy, so calls can be chained and a shared
 * answer reused. `applyTo` finally turns the value into calls on the server. It does not look at
 * the held flag, so keeping a held answer back is up to the caller.
 */
#include "tests/support/ScriptedAnswer.h"

#include <cmath>

#include "engine/testing/Harness.h"
#include "tests/support/ScriptedServer.h"

ScriptedAnswer ScriptedAnswer::json(std::string_view json) {
    return {Kind::Json, std::string(json)};
}

ScriptedAnswer ScriptedAnswer::statusFail() {
    return json(R"({"status":"fail"})");
}

ScriptedAnswer ScriptedAnswer::transportFailure() {
    return {Kind::TransportFailure, {}};
}

ScriptedAnswer ScriptedAnswer::never() {
    return {Kind::Never, {}};
}

ScriptedAnswer ScriptedAnswer::lateByFrames(int frames) const {
    ScriptedAnswer late = *this;
    late.framesLate_ = frames;
    return late;
}

ScriptedAnswer ScriptedAnswer::lateBySeconds(double seconds) const {
    const double frames = seconds / engine::testing::Harness::kFrameSeconds;
    // Rounds up to whole frames: 0.06 s is 3.6 frames and becomes 4. The small subtraction keeps a
    // quotient such as 3.0000000001, which is only rounding error, from becoming 4.
    return lateByFrames(static_cast<int>(std::ceil(frames - 1e-9)));
}

ScriptedAnswer ScriptedAnswer::twice() const {
    ScriptedAnswer repeated = *this;
    repeated.deliveries_ = 2;
    return repeated;
}

ScriptedAnswer ScriptedAnswer::held() const {
    ScriptedAnswer kept = *this;
    kept.held_ = true;
    return kept;
}

ScriptedAnswer ScriptedAnswer::released() const {
    ScriptedAnswer free = *this;
    free.held_ = false;
    return free;
}

void ScriptedAnswer::applyTo(const ScriptedServer& server, std::size_t id) const {
    for (int delivery = 0; delivery < deliveries_; ++delivery) {
        // Each repeat comes one frame after the last: an answer 3 frames late and sent twice
        // arrives with delays 3 and 4.
        const int frames = framesLate_ + delivery;
        switch (kind_) {
            case Kind::Json:
                server.answer(id, json_, frames);
                break;
            case Kind::TransportFailure:
                server.fail(id, frames);
                break;
            case Kind::Never:
                return;
        }
    }
}

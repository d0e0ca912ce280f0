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
    return lateByFrames(static_cast<int>(std::ceil(frames - 1e-9)));
}

void ScriptedAnswer::applyTo(const ScriptedServer& server, std::size_t id) const {
    switch (kind_) {
        case Kind::Json:
            server.answer(id, json_, framesLate_);
            break;
        case Kind::TransportFailure:
            server.fail(id, framesLate_);
            break;
        case Kind::Never:
            break;
    }
}

#pragma once

#include <string>

#include "engine/base/Vec2.h"

namespace engine {
class Node;
class ParticleSystem;
class Timeline;
}  // namespace engine

// The animated scene files of the lobby's bar: loaded with their timeline running on the
// node and the touch listeners the file carries removed (the bar's buttons take the touches).
// A missing file is one "missing" log line and a null node the caller skips.
class TimelineNodes {
public:
    struct Loaded {
        engine::Node* node = nullptr;
        // Runs on `node`; null when `node` is.
        engine::Timeline* timeline = nullptr;
    };
    static constexpr const char* kParticleName = "Particle_1";

    TimelineNodes() = delete;

    static Loaded load(const std::string& file);
    // The file's "Particle_1", set to stay when its burst ends so that it can restart; null,
    // with a log line, when the file has none.
    static engine::ParticleSystem* keptParticle(engine::Node& node);
    // Plays the file once at `position` in `parent` and removes it at its last frame.
    static void playOnceAndRemove(const std::string& file, engine::Node& parent,
                                  const engine::Vec2& position, int zOrder);
};

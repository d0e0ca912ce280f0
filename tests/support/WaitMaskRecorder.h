#pragma once

#include <vector>

namespace engine {
class Scene;
}

// Follows the network wait mask in the running scene: a node named "MyNetworkLoadingMask"
// anywhere in the tree, absent, present but hidden (itself or an ancestor), or shown.
class WaitMaskRecorder {
public:
    static constexpr const char* kLayerName = "MyNetworkLoadingMask";

    enum class State { Absent, Hidden, Shown };

    // Looks at the scene at the end of a frame (the game harness calls it every frame).
    void observe(engine::Scene& scene);

    // The state at the end of the last frame.
    State state() const { return state_; }
    bool isShown() const { return state_ == State::Shown; }
    // Every state the mask went into, in order (the starting Absent not included).
    const std::vector<State>& changes() const { return changes_; }
    // How often it went from not shown to shown.
    int timesShown() const;
    void clear() { changes_.clear(); }

private:
    State state_ = State::Absent;
    std::vector<State> changes_;
};

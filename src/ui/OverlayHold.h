#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

class Holdable;

// One overlay's hold on the scene it covers: `raise` holds the running scene when it is
// Holdable, `release` lets go of that same scene, also after another scene took its place.
// Raising twice holds once, releasing without a hold does nothing, so an overlay never lowers
// a count it did not raise.
class OverlayHold {
public:
    OverlayHold() = default;
    OverlayHold(const OverlayHold&) = delete;
    OverlayHold& operator=(const OverlayHold&) = delete;
    ~OverlayHold() { release(); }

    void raise();
    void release();
    bool isHolding() const { return held_ != nullptr; }

private:
    // Kept alive until released, so the release reaches the scene that was raised.
    engine::RefPtr<engine::Scene> scene_;
    Holdable* held_ = nullptr;
};

#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

// An overlay's pause of the game below it: `raise` remembers the scene it raised (when that
// scene pauses behind overlays), and `lower` lowers that scene only, once, even when another
// scene runs by then. An overlay that opened over a scene that does not pause lowers nothing.
class OverlayHold {
public:
    OverlayHold() = default;
    OverlayHold(const OverlayHold&) = delete;
    OverlayHold& operator=(const OverlayHold&) = delete;
    ~OverlayHold() { lower(); }

    // Raises `scene`'s hold count when it is a HoldTarget; a second raise before a lower does
    // nothing.
    void raise(engine::Scene* scene);
    void lower();
    bool isRaised() const { return scene_ != nullptr; }

private:
    engine::RefPtr<engine::Scene> scene_;
};

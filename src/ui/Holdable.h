#pragma once

// A scene whose own play pauses while overlays cover it (the slot machine's auto and free
// spins). Overlays find it by a dynamic_cast on the running scene and pair every raise with
// one release through OverlayHold.
class Holdable {
public:
    virtual ~Holdable() = default;

    // One more overlay covers the scene.
    virtual void raiseHold() = 0;
    // One overlay went: the scene lowers its count and resumes when none is left.
    virtual void releaseHold() = 0;
};

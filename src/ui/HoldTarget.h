#pragma once

// A scene whose play pauses while overlays are open over it (the game scene): each overlay
// raises the count when it opens and lowers it when it closes, which also lets the scene go on.
class HoldTarget {
public:
    virtual ~HoldTarget() = default;

    virtual void raiseHold() = 0;
    // Never below 0; then the scene continues its auto or free spins or stays paused.
    virtual void lowerHold() = 0;
};

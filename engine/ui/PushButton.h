#pragma once

#include "engine/ui/Control.h"

namespace engine {

// The touch behaviour of a button: a touch that begins on it presses it, it is highlighted
// while that touch stays inside, and it reports touch down, drag enter, exit, inside and
// outside, then touch up inside or outside, or touch cancel. A press whose button gets
// disabled or hidden ends at its next touch event with touch cancel. Subclasses draw the
// states through `needsLayout` and react to highlighting through `setHighlighted`.
class PushButton : public Control {
public:
    static PushButton* create();
    bool init() override;

    // Whether a touch that began on the button is still going on.
    bool isPushed() const { return pushed_; }
    // A press cut off by leaving the scene ends quietly, so a button added again starts fresh.
    void onExit() override;

protected:
    bool onTouchBegan(Touch& touch, EventTouch& event) override;
    void onTouchMoved(Touch& touch, EventTouch& event) override;
    void onTouchEnded(Touch& touch, EventTouch& event) override;
    void onTouchCancelled(Touch& touch, EventTouch& event) override;

private:
    // Ends the press with the given event.
    void endPress(EventType event);

    bool pushed_ = false;
};

}  // namespace engine

#pragma once

#include <functional>
#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/ui/Control.h"

namespace engine {
class PushButton;
}  // namespace engine

// A bottom-bar button with a short press and a 1-second hold: touch down marks it pressed
// (tag 1), lays the pressed picture "MaskSprite" over it and starts the hold timer; any other
// event removes both, and touch up inside while still tag 1 is the short press. The hold sets
// tag 2, so that the release does nothing. Both play the click first.
class HoldableButton {
public:
    static constexpr const char* kMaskName = "MaskSprite";
    static constexpr float kHoldSeconds = 1.0f;
    static constexpr int kPressed = 1;
    static constexpr int kHeld = 2;

    struct Mask {
        std::string frame;
        engine::Rect insets;
        engine::Size size;
        bool mirrored = false;
    };

    struct Actions {
        std::function<void()> shortPress;
        // Empty for a button without a hold.
        std::function<void()> hold;
        // While false a touch down does nothing but mark the button (the spin button during a
        // spin).
        std::function<bool()> canHold;
    };

    HoldableButton() = delete;

    // Wires the four touch events of `button`; `holdKey` names its hold timer.
    static void attach(engine::PushButton& button, const std::string& holdKey, const Mask& mask,
                       Actions actions);

private:
    static void touchDown(engine::PushButton& button, const std::string& holdKey, const Mask& mask,
                          const Actions& actions);
    static void release(engine::PushButton& button, const std::string& holdKey,
                        engine::Control::EventType event, const Actions& actions);
};

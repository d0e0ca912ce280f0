/*
 * Tells a short press from a hold on one button, using the button's tag as the only state. attach
 * installs one handler for four touch events: touch down goes to touchDown, the other three to
 * release. touchDown marks the button and starts a timer; if the timer fires first it changes the
 * tag, and release then finds no short press to report.
 */
#include "game/HoldableButton.h"

#include <memory>

#include "engine/scene/NineSliceSprite.h"
#include "engine/ui/PushButton.h"
#include "game/GameWidgets.h"
#include "ui/CommonUtils.h"

void HoldableButton::attach(engine::PushButton& button, const std::string& holdKey,
                            const Mask& mask, Actions actions) {
    using Event = engine::Control::EventType;
    // Shared ownership lets copies of the handler use one set of actions, which lives as long as
    // the handler does.
    auto shared = std::make_shared<const Actions>(std::move(actions));
    button.addTargetWithActionForControlEvents(
        &button,
        [holdKey, mask, shared](engine::Control* sender, Event event) {
            auto& pressed = static_cast<engine::PushButton&>(*sender);
            if (event == Event::TouchDown) {
                touchDown(pressed, holdKey, mask, *shared);
            } else {
                release(pressed, holdKey, event, *shared);
            }
        },
        static_cast<Event>(static_cast<std::uint32_t>(Event::TouchDown) |
                           static_cast<std::uint32_t>(Event::TouchUpInside) |
                           static_cast<std::uint32_t>(Event::TouchUpOutside) |
                           static_cast<std::uint32_t>(Event::TouchCancel)));
}

void HoldableButton::touchDown(engine::PushButton& button, const std::string& holdKey,
                               const Mask& mask, const Actions& actions) {
    // Marked before canHold is asked, so a button that may not be held still gets its short press
    // on release.
    button.setTag(kPressed);
    if (actions.canHold && !actions.canHold()) {
        return;
    }
    if (actions.hold) {
        button.scheduleOnce(
            [&button, hold = actions.hold](float) {
                // The tag changes before hold runs, so the coming release cannot count as a short
                // press too.
                button.setTag(kHeld);
                CommonUtils::playClickSound();
                hold();
            },
            kHoldSeconds, holdKey);
    }
    // Clears a picture left from an earlier touch, so that two never lie over each other.
    button.removeChildByName(kMaskName);
    if (engine::NineSliceSprite* overlay =
            GameWidgets::nineSlice(mask.frame, mask.insets, mask.size)) {
        overlay->setPosition(button.getContentSize().width / 2, button.getContentSize().height / 2);
        if (mask.mirrored) {
            overlay->setScaleX(-1.0f);
        }
        button.addChild(overlay, 1, kMaskName);
    }
}

void HoldableButton::release(engine::PushButton& button, const std::string& holdKey,
                             engine::Control::EventType event, const Actions& actions) {
    // Runs for cancel and touch up outside as well, otherwise the timer would fire after the
    // finger had left.
    button.removeChildByName(kMaskName);
    button.unschedule(holdKey);
    if (event != engine::Control::EventType::TouchUpInside || button.getTag() != kPressed) {
        return;
    }
    CommonUtils::playClickSound();
    if (actions.shortPress) {
        actions.shortPress();
    }
}

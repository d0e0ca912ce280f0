/*
 * Lets the user change a bounded number by tapping or holding one of two sprites. A touch first
 * decides which part is pressed, then starts a scheduled repeat; ticks and the final release both
 * step through stepTouchedPart. Every change ends in setValueWithSendingEvent, which clamps,
 * redraws the label and then informs listeners. The pressed part, the inside flag and the repeat
 * have to change together as the finger enters and leaves the control.
 */
#include "ui/LumoControlStepper.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

// `value` with `decimals` digits after the point, however large the value.
std::string formatValue(double value, int decimals) {
    // The first call only measures, the second writes. 12.5 with two decimals measures 5, so the
    // buffer gets 6 characters for the terminating null, which the resize then cuts off.
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

LumoControlStepper* LumoControlStepper::create(engine::Sprite* minusSprite,
                                               engine::Sprite* plusSprite,
                                               engine::Label* valueLabel,
                                               engine::Node* backgroundNode, int decimals) {
    auto* stepper = new LumoControlStepper();
    if (!stepper->initWithMinusSpriteAndPlusSprite(minusSprite, plusSprite, valueLabel,
                                                   backgroundNode, decimals)) {
        delete stepper;
        return nullptr;
    }
    stepper->autorelease();
    return stepper;
}

bool LumoControlStepper::initWithMinusSpriteAndPlusSprite(engine::Sprite* minusSprite,
                                                          engine::Sprite* plusSprite,
                                                          engine::Label* valueLabel,
                                                          engine::Node* backgroundNode,
                                                          int decimals) {
    // The nodes are tested before the base is initialised, so a missing one fails before anything
    // is stored or added.
    if (minusSprite == nullptr || plusSprite == nullptr || valueLabel == nullptr ||
        backgroundNode == nullptr || !Control::init()) {
        return false;
    }
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    // Bounded, so that the label's text stays short and its format well-formed.
    decimals_ = std::clamp(decimals, 0, kMaxDecimals);
    // The references have to be stored before placeParts uses them, and the sprites placed before
    // fitContentSize reads their bounding boxes.
    setBackgroundNode(backgroundNode);
    setValueLabel(valueLabel);
    setMinusSprite(minusSprite);
    setPlusSprite(plusSprite);
    placeParts();
    fitContentSize();
    // Writes the first label text, in the number of decimals set above, without an event.
    setValueWithSendingEvent(value_, false);
    return true;
}

void LumoControlStepper::placeParts() {
    const engine::Size& background = backgroundNode_->getContentSize();
    const engine::Vec2 centre{background.width / 2.0f, background.height / 2.0f};
    backgroundNode_->setPosition(centre);
    addChild(backgroundNode_.get());

    valueLabel_->setAnchorPoint({0.5f, 0.5f});
    valueLabel_->setPosition(centre);
    addChild(valueLabel_.get());

    // Each sprite keeps the same margin from its end as from the background's top and bottom.
    const engine::Size& minus = minusSprite_->getContentSize();
    // With a 200 by 40 background and a 30 by 30 sprite, x is 100 - 100 + 15 + 5 = 20. A sprite
    // anchored at its centre then starts 5 from the left end, as it is 5 from top and bottom. The
    // plus sprite mirrors this at 180.
    minusSprite_->setPosition(centre.x - background.width / 2.0f + minus.width / 2.0f +
                                  (background.height - minus.height) / 2.0f,
                              centre.y);
    addChild(minusSprite_.get());

    const engine::Size& plus = plusSprite_->getContentSize();
    plusSprite_->setPosition(centre.x + background.width / 2.0f - plus.width / 2.0f -
                                 (background.height - plus.height) / 2.0f,
                             centre.y);
    addChild(plusSprite_.get());
}

// The control's size is at least the background's. It grows when both sprites side by side are
// wider, or when the box around them is higher.
void LumoControlStepper::fitContentSize() {
    const engine::Size& background = backgroundNode_->getContentSize();
    const engine::Rect sprites =
        minusSprite_->getBoundingBox().unionWithRect(plusSprite_->getBoundingBox());
    setContentSize({std::max(background.width, minusSprite_->getContentSize().width +
                                                   plusSprite_->getContentSize().width),
                    std::max(background.height, sprites.size.height)});
}

// Setting the current value again pulls it over the new limit: a value of 0 becomes 10 when the
// minimum rises to 10.
void LumoControlStepper::setMinimumValue(double minimum) {
    minimumValue_ = minimum;
    setValue(value_);
}

void LumoControlStepper::setMaximumValue(double maximum) {
    maximumValue_ = maximum;
    setValue(value_);
}

void LumoControlStepper::setValue(double value) {
    setValueWithSendingEvent(value, true);
}

void LumoControlStepper::setValueWithSendingEvent(double value, bool send) {
    if (minimumValue_ > value) {
        value_ = minimumValue_;
    } else if (value > maximumValue_) {
        value_ = maximumValue_;
    } else {
        value_ = value;
    }
    // The value is stored and shown before the event goes out, so a handler that reads getValue
    // gets the clamped number.
    valueLabel_->setString(formatValue(value_, decimals_));
    if (send) {
        sendActionsForControlEvents(EventType::ValueChanged);
    }
}

bool LumoControlStepper::isOnSprite(const engine::Sprite& sprite,
                                    const engine::Vec2& location) const {
    // Going through world space into the sprite's own space takes its position and anchor into
    // account, so the test rectangle simply starts at the origin.
    const engine::Vec2 local = sprite.convertToNodeSpace(convertToWorldSpace(location));
    return engine::Rect{engine::Vec2{}, sprite.getContentSize()}.containsPoint(local);
}

void LumoControlStepper::updateLayoutUsingTouchLocation(const engine::Vec2& location) {
    if (isOnSprite(*minusSprite_, location)) {
        // A minus sprite at the minimum still takes this branch but counts as no part. A plus
        // sprite at the maximum falls through to the last branch with the same result.
        touchedPart_ = value_ > minimumValue_ ? kMinusPart : kNoPart;
        tint(touchedPart_ == kMinusPart, false);
    } else if (isOnSprite(*plusSprite_, location) && maximumValue_ > value_) {
        touchedPart_ = kPlusPart;
        tint(false, true);
    } else {
        touchedPart_ = kNoPart;
        tint(false, false);
    }
}

void LumoControlStepper::tint(bool minusPressed, bool plusPressed) {
    const engine::Color3B pressed{kPressedTint, kPressedTint, kPressedTint};
    minusSprite_->setColor(minusPressed ? pressed : engine::Color3B::white());
    plusSprite_->setColor(plusPressed ? pressed : engine::Color3B::white());
}

void LumoControlStepper::startAutorepeat() {
    if (!autorepeatEnabled_) {
        return;
    }
    // The first tick raises this to 0, which divides by 3 and therefore steps at once after the
    // delay. Starting at 0 would put the first step off by two ticks.
    autorepeatCount_ = -1;
    // Scheduled even when no part is pressed, because the finger may still slide onto a sprite;
    // until then the ticks change nothing. The key is what stopAutorepeat cancels by.
    schedule([this](float dt) { autorepeat(dt); }, kRepeatInterval,
             engine::Scheduler::kRepeatForever, kRepeatDelay, kRepeatKey);
}

void LumoControlStepper::stopAutorepeat() {
    unschedule(kRepeatKey);
}

void LumoControlStepper::autorepeat(float /*dt*/) {
    if (!autorepeatEnabled_) {
        return;
    }
    ++autorepeatCount_;
    // Counts 0, 3 and 6 step, at 0.09 s, 0.18 s and 0.27 s. Counts 7 and 8 are skipped, and from
    // count 9 at 0.36 s every tick steps.
    if (autorepeatCount_ <= kSlowRepeatCounts && autorepeatCount_ % kSlowRepeatEvery != 0) {
        return;
    }
    stepTouchedPart();
}

// Relies on the clamp in setValue: with a step of 1, 99.5 goes up to 100, not 100.5.
void LumoControlStepper::stepTouchedPart() {
    if (touchedPart_ == kMinusPart) {
        setValue(value_ - stepValue_);
    } else if (touchedPart_ == kPlusPart) {
        setValue(value_ + stepValue_);
    }
}

bool LumoControlStepper::onTouchBegan(engine::Touch& touch, engine::EventTouch& /*event*/) {
    if (!canBeginTouch(touch)) {
        return false;
    }
    // Chooses the part before the repeat starts, so the first tick already knows what to step.
    updateLayoutUsingTouchLocation(getTouchLocation(touch));
    touchInside_ = true;
    startAutorepeat();
    return true;
}

void LumoControlStepper::onTouchMoved(engine::Touch& touch, engine::EventTouch& /*event*/) {
    if (!isTouchInside(touch)) {
        release();
        return;
    }
    updateLayoutUsingTouchLocation(getTouchLocation(touch));
    // Restarts the repeat only when the finger comes back in. Doing so on each move would reset
    // the count and hold off the steps.
    if (!touchInside_) {
        touchInside_ = true;
        startAutorepeat();
    }
}

void LumoControlStepper::onTouchEnded(engine::Touch& touch, engine::EventTouch& /*event*/) {
    touchInside_ = false;
    tint(false, false);
    // The repeat is stopped before the last step, so its value changed handler runs with no repeat
    // scheduled and both sprites white.
    stopAutorepeat();
    // Lifting the finger inside takes one step. A tap shorter than the 0.09 s delay thus steps
    // exactly once, and lifting outside steps not at all.
    if (isTouchInside(touch)) {
        stepTouchedPart();
    }
}

void LumoControlStepper::onTouchCancelled(engine::Touch& /*touch*/, engine::EventTouch& /*event*/) {
    release();
}

void LumoControlStepper::release() {
    touchInside_ = false;
    touchedPart_ = kNoPart;
    tint(false, false);
    stopAutorepeat();
}

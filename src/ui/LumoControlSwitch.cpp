/*
 * Keeps the on/off state and translates touches into it, while a LumoControlSwitchNode child draws
 * the tracks, thumb and labels. Moves during a touch shift only the thumb; the state changes when
 * the touch finishes, through setOn, which also starts the slide and fires the event. Touches are
 * measured from the control's left edge but the thumb from its middle, and the offset taken at the
 * start of a touch bridges the two.
 */
#include "ui/LumoControlSwitch.h"

#include "engine/actions/ActionTween.h"
#include "engine/event/Touch.h"
#include "ui/LumoControlSwitchNode.h"

LumoControlSwitch* LumoControlSwitch::create(engine::Node* onNode, engine::Node* offNode,
                                             engine::Node* thumbNode) {
    return create(onNode, offNode, thumbNode, nullptr, nullptr);
}

LumoControlSwitch* LumoControlSwitch::create(engine::Node* onNode, engine::Node* offNode,
                                             engine::Node* thumbNode, engine::Label* onLabel,
                                             engine::Label* offLabel) {
    auto* control = new LumoControlSwitch();
    if (!control->initWithMaskNode(onNode, offNode, thumbNode, onLabel, offLabel)) {
        delete control;
        return nullptr;
    }
    control->autorelease();
    return control;
}

bool LumoControlSwitch::initWithMaskNode(engine::Node* onNode, engine::Node* offNode,
                                         engine::Node* thumbNode) {
    return initWithMaskNode(onNode, offNode, thumbNode, nullptr, nullptr);
}

bool LumoControlSwitch::initWithMaskNode(engine::Node* onNode, engine::Node* offNode,
                                         engine::Node* thumbNode, engine::Label* onLabel,
                                         engine::Label* offLabel) {
    if (!Control::init()) {
        return false;
    }
    on_ = true;
    switchNode_ = LumoControlSwitchNode::create(onNode, offNode, thumbNode, onLabel, offLabel);
    if (switchNode_ == nullptr) {
        return false;
    }
    const engine::Size& size = switchNode_->getContentSize();
    // The switch node lays its parts out around its own origin, so placing that origin at half the
    // size centres them in the control.
    switchNode_->setPosition(size.width / 2.0f, size.height / 2.0f);
    addChild(switchNode_);
    // The switch node comes out of its own initialisation with the thumb at the off end, so it is
    // moved to match on_.
    switchNode_->setSliderXPosition(switchNode_->getOnPosition());
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    return true;
}

void LumoControlSwitch::setOn(bool on) {
    setOn(on, false);
}

void LumoControlSwitch::setOn(bool on, bool animated) {
    // Stored before the event is sent, so handlers read the new state. With animation the event
    // comes at the start of the slide, not at its end.
    on_ = on;
    const float target = on ? switchNode_->getOnPosition() : switchNode_->getOffPosition();
    if (animated) {
        // A slide still running goes on; the one started last ends where the thumb stays.
        switchNode_->runAction(engine::ActionTween::create(
            kSlideSeconds, kTweenKey, switchNode_->getSliderXPosition(), target));
    } else {
        switchNode_->setSliderXPosition(target);
    }
    sendActionsForControlEvents(EventType::ValueChanged);
}

void LumoControlSwitch::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    switchNode_->setOpacity(enabled ? 255 : kDisabledOpacity);
}

engine::Vec2 LumoControlSwitch::locationFromTouch(const engine::Touch& touch) const {
    return getTouchLocation(touch);
}

bool LumoControlSwitch::onTouchBegan(engine::Touch& touch, engine::EventTouch& /*event*/) {
    if (!canBeginTouch(touch)) {
        return false;
    }
    moved_ = false;
    // Remembers how far the finger is from the thumb, so the thumb does not jump to it. In a
    // switch 100 wide with the thumb at 30, a touch at 82 stores 52; moving to 40 then puts the
    // thumb at -12.
    initialTouchXPosition_ = locationFromTouch(touch).x - switchNode_->getSliderXPosition();
    return true;
}

void LumoControlSwitch::onTouchMoved(engine::Touch& touch, engine::EventTouch& /*event*/) {
    const engine::Vec2 delta = touch.getDelta();
    // A move report without any movement must not turn a tap into a drag.
    if (delta.x == 0.0f && delta.y == 0.0f) {
        return;
    }
    moved_ = true;
    switchNode_->setSliderXPosition(locationFromTouch(touch).x - initialTouchXPosition_);
}

void LumoControlSwitch::onTouchEnded(engine::Touch& touch, engine::EventTouch& /*event*/) {
    finishTouch(touch);
}

void LumoControlSwitch::onTouchCancelled(engine::Touch& touch, engine::EventTouch& /*event*/) {
    // A cancelled touch is settled like a lifted one, so the thumb does not stay between the ends.
    finishTouch(touch);
}

void LumoControlSwitch::finishTouch(const engine::Touch& touch) {
    // The finger decides, not the thumb: at a width of 100, lifting at 50 gives on and at 49 gives
    // off. A drag that ends on the old side still goes through setOn, which slides the thumb back.
    const bool on =
        moved_ ? locationFromTouch(touch).x >= switchNode_->getContentSize().width / 2.0f : !on_;
    setOn(on, true);
}

#include "engine/ui/PushButton.h"

namespace engine {

PushButton* PushButton::create() {
    return createAutoreleased<PushButton>();
}

bool PushButton::init() {
    if (!Control::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool PushButton::onTouchBegan(Touch& touch, EventTouch& /*event*/) {
    if (!canBeginTouch(touch)) {
        return false;
    }
    pushed_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TouchDown);
    return true;
}

void PushButton::onTouchMoved(Touch& touch, EventTouch& /*event*/) {
    if (!pushed_) {
        return;
    }
    if (!canContinueTouch()) {
        endPress(EventType::TouchCancel);
        return;
    }
    const bool inside = isTouchInside(touch);
    const bool wasInside = isHighlighted();
    setHighlighted(inside);
    if (inside) {
        sendActionsForControlEvents(wasInside ? EventType::DragInside : EventType::DragEnter);
    } else {
        sendActionsForControlEvents(wasInside ? EventType::DragExit : EventType::DragOutside);
    }
}

void PushButton::onTouchEnded(Touch& touch, EventTouch& /*event*/) {
    if (!pushed_) {
        return;
    }
    if (!canContinueTouch()) {
        endPress(EventType::TouchCancel);
        return;
    }
    endPress(isTouchInside(touch) ? EventType::TouchUpInside : EventType::TouchUpOutside);
}

void PushButton::onTouchCancelled(Touch& /*touch*/, EventTouch& /*event*/) {
    if (pushed_) {
        endPress(EventType::TouchCancel);
    }
}

void PushButton::onExit() {
    pushed_ = false;
    setHighlighted(false);
    Control::onExit();
}

void PushButton::endPress(EventType event) {
    pushed_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(event);
}

}  // namespace engine

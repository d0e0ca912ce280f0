/*
 * Keeps a control's handlers, its state flags and its touch listener. The listener is created once
 * in init but registered only while the control is running and takes touches, which onEnter,
 * onExit and setTouchEnabled maintain together. Events go out one bit at a time to the handlers
 * registered for them, and changes of state reach subclasses through needsLayout. The touch tests
 * serve subclasses, since the base claims no touch.
 */
#include "engine/ui/Control.h"

#include <algorithm>
#include <utility>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"

namespace engine {
namespace {

// Ends the loop in sendActionsForControlEvents; an event type with a higher bit would not be sent
// until this names it.
constexpr std::uint32_t kLastEventBit =
    static_cast<std::uint32_t>(Control::EventType::ValueChanged);

EventDispatcher& eventDispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

}  // namespace

Control* Control::create() {
    return createAutoreleased<Control>();
}

bool Control::init() {
    if (!Node::init()) {
        return false;
    }
    touchListener_ = EventListenerTouchOneByOne::createSwallowing(*this);
    return touchListener_ != nullptr;
}

void Control::onEnter() {
    Node::onEnter();
    if (touchEnabled_ && !touchListener_->isRegistered()) {
        eventDispatcher().addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    }
}

void Control::onExit() {
    eventDispatcher().removeEventListener(touchListener_.get());
    Node::onExit();
}

void Control::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled) {
        // When the control is not running, only the flag changes, and onEnter registers the
        // listener later.
        eventDispatcher().removeEventListener(touchListener_.get());
    } else if (isRunning() && !touchListener_->isRegistered()) {
        eventDispatcher().addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    }
}

void Control::addTargetWithActionForControlEvents(Ref* target, Handler action, EventType events) {
    registrations_.push_back(
        {nextRegistrationId_++, target, std::move(action), static_cast<std::uint32_t>(events)});
}

// Clears only the given bits: a handler for TouchDown and TouchUpInside (1 | 32 = 33) that loses
// TouchDown stays with 32. A registration goes once no bit is left.
void Control::removeTargetWithActionForControlEvents(Ref* target, EventType events) {
    for (Registration& registration : registrations_) {
        if (!target || registration.target == target) {
            registration.events &= ~static_cast<std::uint32_t>(events);
        }
    }
    std::erase_if(registrations_, [](const Registration& entry) { return entry.events == 0; });
}

void Control::sendActionsForControlEvents(EventType events) {
    // A handler may remove the control and release its last other reference while the loop still
    // needs it.
    const RefPtr<Control> keepAlive = this;
    for (std::uint32_t bit = 1; bit <= kLastEventBit; bit <<= 1) {
        if ((static_cast<std::uint32_t>(events) & bit) != 0) {
            sendAction(static_cast<EventType>(bit));
        }
    }
}

void Control::sendAction(EventType event) {
    const auto bit = static_cast<std::uint32_t>(event);
    // Ids stay valid when the vector changes, unlike pointers or indexes. A handler added during
    // this event is not called for it, but can be for a later bit of the same set.
    std::vector<std::uint64_t> ids;
    for (const Registration& registration : registrations_) {
        if ((registration.events & bit) != 0) {
            ids.push_back(registration.id);
        }
    }
    // A handler may change the registrations: each one is looked up again before its call.
    for (const std::uint64_t id : ids) {
        const auto found =
            std::find_if(registrations_.begin(), registrations_.end(),
                         [id](const Registration& registration) { return registration.id == id; });
        if (found != registrations_.end() && (found->events & bit) != 0) {
            // The copy outlives the registration if the handler removes itself while running.
            const Handler action = found->action;
            action(this, event);
        }
    }
}

void Control::setEnabled(bool enabled) {
    setState(enabled_, enabled);
}

void Control::setSelected(bool selected) {
    setState(selected_, selected);
}

void Control::setHighlighted(bool highlighted) {
    setState(highlighted_, highlighted);
}

void Control::setState(bool& flag, bool value) {
    // Setting the same value again causes no layout update.
    if (flag != value) {
        flag = value;
        needsLayout();
    }
}

Control::State Control::getState() const {
    if (!enabled_) {
        return State::Disabled;
    }
    if (highlighted_) {
        return State::Highlighted;
    }
    return selected_ ? State::Selected : State::Normal;
}

Vec2 Control::getTouchLocation(const Touch& touch) const {
    return convertToNodeSpace(touch.getLocation());
}

bool Control::isTouchInside(const Touch& touch) const {
    return Rect{Vec2{}, getContentSize()}.containsPoint(getTouchLocation(touch));
}

bool Control::hasVisibleParents() const {
    for (const Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Control::canBeginTouch(const Touch& touch) const {
    return canContinueTouch() && isTouchInside(touch);
}

// The touch's place is not tested, so a press may slide off the control and go on. Hiding an
// ancestor or disabling the control ends it.
bool Control::canContinueTouch() const {
    return enabled_ && isVisible() && hasVisibleParents();
}

bool Control::onTouchBegan(Touch& /*touch*/, EventTouch& /*event*/) {
    return false;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/TouchHandler.h"
#include "engine/scene/Node.h"

namespace engine {

class EventTouch;
class Touch;

// An interactive node with states and per-event handlers. While running it hears touches
// through a swallowing listener bound to itself; subclasses turn them into control events (the
// base declines every touch). The hit area is the content rectangle in node space.
class Control : public Node, public TouchHandler {
public:
    // A bit set: handlers are registered for several events at once.
    enum class EventType : std::uint32_t {
        TouchDown = 1u << 0,
        DragInside = 1u << 1,
        DragOutside = 1u << 2,
        DragEnter = 1u << 3,
        DragExit = 1u << 4,
        TouchUpInside = 1u << 5,
        TouchUpOutside = 1u << 6,
        TouchCancel = 1u << 7,
        ValueChanged = 1u << 8,
    };
    enum class State { Normal, Highlighted, Disabled, Selected };
    // Called with the control and the one event that happened.
    using Handler = std::function<void(Control* sender, EventType event)>;

    static Control* create();
    bool init() override;

    // `target` (not retained, may be null) names the handler for removal.
    void addTargetWithActionForControlEvents(Ref* target, Handler action, EventType events);
    // Removes the handlers `target` added for `events`; with a null target, everyone's.
    void removeTargetWithActionForControlEvents(Ref* target, EventType events);
    // Calls the handlers of each event in the set, events in bit order, handlers in the order
    // they were added. Handlers may add or remove handlers, or remove the control.
    void sendActionsForControlEvents(EventType events);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    // Disabled first, then highlighted, then selected.
    State getState() const;
    // A control that does not take touches hears none, whatever its state (a control that is
    // only decoration, such as one of a loaded scene file stripped of its listeners).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Called after the enabled, selected or highlighted state changed; subclasses update their
    // look here.
    virtual void needsLayout() {}

    // The touch's location in the control's own coordinates.
    Vec2 getTouchLocation(const Touch& touch) const;
    bool isTouchInside(const Touch& touch) const;
    // Whether every ancestor is visible (the control itself not included).
    bool hasVisibleParents() const;

    void onEnter() override;
    void onExit() override;

protected:
    // Whether a touch may start on the control: enabled, shown with all its ancestors, inside.
    bool canBeginTouch(const Touch& touch) const;
    // Whether a running press may go on: still enabled and shown.
    bool canContinueTouch() const;

    // Touch handlers of the control's listener; "began" answers whether the control claims the
    // touch.
    bool onTouchBegan(Touch& touch, EventTouch& event) override;
    void onTouchMoved(Touch& /*touch*/, EventTouch& /*event*/) override {}
    void onTouchEnded(Touch& /*touch*/, EventTouch& /*event*/) override {}
    void onTouchCancelled(Touch& /*touch*/, EventTouch& /*event*/) override {}

private:
    struct Registration {
        std::uint64_t id;
        Ref* target;
        Handler action;
        std::uint32_t events;
    };

    void setState(bool& flag, bool value);
    void sendAction(EventType event);

    std::vector<Registration> registrations_;
    std::uint64_t nextRegistrationId_ = 1;
    RefPtr<EventListenerTouchOneByOne> touchListener_;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

constexpr Control::EventType operator|(Control::EventType a, Control::EventType b) {
    return static_cast<Control::EventType>(static_cast<std::uint32_t>(a) |
                                           static_cast<std::uint32_t>(b));
}

}  // namespace engine

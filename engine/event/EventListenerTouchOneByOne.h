#pragma once

#include <functional>

#include "engine/event/EventListener.h"

namespace engine {

class EventTouch;
class Touch;
class TouchHandler;

// Hears touches one at a time. "Began" asks whether the listener claims the touch; only a
// claimer hears that touch's "moved", "ended" and "cancelled". A swallowing claimer keeps the
// listeners below it from hearing "began" of the touch it claimed.
class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch& touch, EventTouch& event)>;
    using Callback = std::function<void(Touch& touch, EventTouch& event)>;

    static EventListenerTouchOneByOne* create();
    // A swallowing listener that hands every phase to `handler`, which must outlive it.
    static EventListenerTouchOneByOne* createSwallowing(TouchHandler& handler);
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool init() { return true; }

    // Required before registration.
    void setOnTouchBegan(BeganCallback callback) { began_ = std::move(callback); }
    void setOnTouchMoved(Callback callback) { moved_ = std::move(callback); }
    void setOnTouchEnded(Callback callback) { ended_ = std::move(callback); }
    void setOnTouchCancelled(Callback callback) { cancelled_ = std::move(callback); }
    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    bool isValid() const override { return began_ != nullptr; }
    // Calls "began" and answers whether the listener claims the touch.
    bool touchBegan(Touch& touch, EventTouch& event) const { return began_(touch, event); }
    // Calls the callback of the event's later phase, if set.
    void touchContinued(Touch& touch, EventTouch& event) const;

private:
    BeganCallback began_;
    Callback moved_;
    Callback ended_;
    Callback cancelled_;
    bool swallowTouches_ = false;
};

}  // namespace engine

#pragma once

namespace engine {

class EventTouch;
class Touch;

// The four phases of a claimed touch, for a node that hears its touches through one listener
// made by `EventListenerTouchOneByOne::createSwallowing`.
class TouchHandler {
public:
    virtual ~TouchHandler() = default;

    // Answers whether the handler claims the touch.
    virtual bool onTouchBegan(Touch& touch, EventTouch& event) = 0;
    virtual void onTouchMoved(Touch& touch, EventTouch& event) = 0;
    virtual void onTouchEnded(Touch& touch, EventTouch& event) = 0;
    virtual void onTouchCancelled(Touch& touch, EventTouch& event) = 0;
};

}  // namespace engine

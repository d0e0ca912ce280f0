/*
 * Builds touch listeners, optionally wired to a TouchHandler, and routes the phases after "began"
 * to their callbacks. The dispatcher calls touchContinued only on listeners that claimed the
 * touch.
 */
#include "engine/event/EventListenerTouchOneByOne.h"

#include "engine/base/Assert.h"
#include "engine/event/EventTouch.h"
#include "engine/event/TouchHandler.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::createSwallowing(TouchHandler& handler) {
    EventListenerTouchOneByOne* listener = create();
    listener->setSwallowTouches(true);
    // The four callbacks hold the handler by reference and do not keep it alive, so it must
    // outlive the listener's registration.
    listener->setOnTouchBegan(
        [&handler](Touch& touch, EventTouch& event) { return handler.onTouchBegan(touch, event); });
    listener->setOnTouchMoved(
        [&handler](Touch& touch, EventTouch& event) { handler.onTouchMoved(touch, event); });
    listener->setOnTouchEnded(
        [&handler](Touch& touch, EventTouch& event) { handler.onTouchEnded(touch, event); });
    listener->setOnTouchCancelled(
        [&handler](Touch& touch, EventTouch& event) { handler.onTouchCancelled(touch, event); });
    return listener;
}

void EventListenerTouchOneByOne::touchContinued(Touch& touch, EventTouch& event) const {
    const Callback* callback = nullptr;
    switch (event.getPhase()) {
        case TouchPhase::Moved:
            callback = &moved_;
            break;
        case TouchPhase::Ended:
            callback = &ended_;
            break;
        case TouchPhase::Cancelled:
            callback = &cancelled_;
            break;
        case TouchPhase::Began:
            // A "began" needs an answer, whether the touch is claimed, so it goes through
            // touchBegan instead.
            ENGINE_ASSERT(false);
            return;
    }
    // These callbacks are optional; a phase without one is ignored.
    if (*callback) {
        (*callback)(touch, event);
    }
}

}  // namespace engine

#include "engine/event/EventListenerTouchOneByOne.h"

#include "engine/base/Assert.h"
#include "engine/event/EventTouch.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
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
            ENGINE_ASSERT(false);
            return;
    }
    if (*callback) {
        (*callback)(touch, event);
    }
}

}  // namespace engine

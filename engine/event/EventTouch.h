#pragma once

#include "engine/base/RefPtr.h"
#include "engine/event/Event.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchPhase.h"

namespace engine {

// One phase of one touch, delivered to the one-by-one touch listeners.
class EventTouch : public Event {
public:
    EventTouch(TouchPhase phase, Touch& touch);

    TouchPhase getPhase() const { return phase_; }
    Touch& getTouch() const { return *touch_; }

private:
    TouchPhase phase_;
    RefPtr<Touch> touch_;
};

}  // namespace engine

/*
 * Builds a touch event that retains its touch while it lives.
 */
#include "engine/event/EventTouch.h"

namespace engine {

EventTouch::EventTouch(TouchPhase phase, Touch& touch)
    : Event(Type::Touch), phase_(phase), touch_(&touch) {}

}  // namespace engine

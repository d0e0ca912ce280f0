/*
 * Turns queued samples into touch events. A drain sends a "began" to begin, which registers a new
 * Touch under the finger's id, and other phases to proceed, which looks that Touch up and moves
 * it.
 */
#include "engine/event/TouchQueue.h"

#include <utility>

#include "engine/event/EventTouch.h"

namespace engine {

void TouchQueue::push(TouchPhase phase, int id, const Vec2& location) {
    samples_.push_back({phase, id, location});
}

void TouchQueue::drain(const Delivery& deliver) {
    // Emptying the member first lets a delivery push samples without invalidating this loop.
    const std::vector<Sample> samples = std::exchange(samples_, {});
    for (const Sample& sample : samples) {
        if (sample.phase == TouchPhase::Began) {
            begin(sample, deliver);
        } else {
            proceed(sample, deliver);
        }
    }
}

void TouchQueue::begin(const Sample& sample, const Delivery& deliver) {
    if (const auto stale = activeTouches_.find(sample.id); stale != activeTouches_.end()) {
        // Erasing the map entry drops its reference, so this one keeps the touch alive for the
        // cancel event.
        const RefPtr<Touch> old = std::move(stale->second);
        activeTouches_.erase(stale);
        EventTouch cancel(TouchPhase::Cancelled, *old);
        deliver(cancel);
    }
    const RefPtr<Touch> touch = Touch::create(sample.id, sample.location);
    activeTouches_.emplace(sample.id, touch);
    EventTouch event(TouchPhase::Began, *touch);
    deliver(event);
}

void TouchQueue::proceed(const Sample& sample, const Delivery& deliver) {
    const auto found = activeTouches_.find(sample.id);
    if (found == activeTouches_.end()) {
        return;
    }
    const RefPtr<Touch> touch = found->second;
    // A finished touch leaves the map before its delivery, so the finger's id is already free by
    // then.
    if (sample.phase != TouchPhase::Moved) {
        activeTouches_.erase(found);
    }
    touch->moveTo(sample.location);
    EventTouch event(sample.phase, *touch);
    deliver(event);
}

}  // namespace engine

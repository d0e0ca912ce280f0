#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchPhase.h"

namespace engine {

class EventTouch;

// Touch samples queued by the platform (mouse, touch screen, test harness) between frames. The
// frame's input step drains them in order into events, keeping each finger's Touch with its
// previous and start locations. Main thread only.
class TouchQueue {
public:
    using Delivery = std::function<void(EventTouch& event)>;

    // `location` in world coordinates; `id` tells fingers apart while they are down.
    void push(TouchPhase phase, int id, const Vec2& location);
    // Delivers the samples queued so far; samples pushed meanwhile wait for the next drain. A
    // "began" for a finger still down cancels its old touch first; later phases of a finger that
    // is not down are dropped.
    void drain(const Delivery& deliver);
    bool empty() const { return samples_.empty(); }
    std::size_t activeTouchCount() const { return activeTouches_.size(); }

private:
    struct Sample {
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 location;
    };

    void begin(const Sample& sample, const Delivery& deliver);
    void proceed(const Sample& sample, const Delivery& deliver);

    std::vector<Sample> samples_;
    std::unordered_map<int, RefPtr<Touch>> activeTouches_;
};

}  // namespace engine

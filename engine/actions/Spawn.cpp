/*
 * Starts all parts on the same target and turns its own progress into elapsed seconds, from which
 * each part gets a progress of its own. The `finished` flag marks parts that have reached their
 * end, so later updates skip them until the next start.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/TimeEpsilon.h"

namespace engine {

Spawn* Spawn::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        ENGINE_ASSERT(action != nullptr);
        parts_.push_back({action, false});
        longest = std::max(longest, action->getDuration());
    }
    // An empty list gives a duration of zero.
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Part& part : parts_) {
        part.finished = false;
        part.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Part& part : parts_) {
        if (!part.finished) {
            part.action->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double time = static_cast<double>(t) * getDuration();
    // A part's update may stop the spawn, and the parts after it must then not be updated.
    for (std::size_t index = 0; index < parts_.size() && isRunning(); ++index) {
        Part& part = parts_[index];
        if (part.finished) {
            continue;
        }
        FiniteTimeAction& action = *part.action;
        const double duration = action.getDuration();
        // The longest parts end with the spawn, so that an ease overshooting the end moves them.
        const bool ends = duration < getDuration() ? time + kTimeEpsilon >= duration : t >= 1.0f;
        if (!ends) {
            // In a spawn of 4 seconds, t = 0.25 means one second has passed, so a part of 2
            // seconds is updated at 0.5.
            action.update(static_cast<float>(time / duration));
            continue;
        }
        part.finished = true;
        action.update(1.0f);
        if (isRunning()) {
            action.stop();
        }
    }
}

}  // namespace engine

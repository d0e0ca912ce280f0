/*
 * Turns the frame time added up by step() into a progress from 0 to 1 for update().
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/base/TimeEpsilon.h"

namespace engine {

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(std::max(0.0f, seconds));
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeEpsilon >= getDuration();
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    update(progress());
}

float ActionInterval::progress() const {
    // A zero duration is already done at elapsed time 0, which avoids dividing 0 by 0 below.
    if (isDone()) {
        return 1.0f;
    }
    return static_cast<float>(std::max(0.0, elapsed_ / getDuration()));
}

}  // namespace engine

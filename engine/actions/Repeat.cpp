/*
 * Maps its own progress onto successive runs of one inner action, stopping and restarting it at
 * each boundary. `completed_` counts the finished runs and tells stop() whether the inner action
 * is still started.
 */
#include "engine/actions/Repeat.h"

#include "engine/base/Assert.h"
#include "engine/base/TimeEpsilon.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    ENGINE_ASSERT(action != nullptr && times > 0);
    action_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    action_->startWithTarget(target);
}

void Repeat::stop() {
    if (completed_ < times_) {
        action_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // With 3 times, t = 0.5 gives 1.5 runs: the first run is finished and the second is updated at
    // 0.5.
    const double runs = static_cast<double>(t) * times_;
    FiniteTimeAction& action = *action_;
    // Every run the progress has passed ends exactly; the last one ends with the repeat only.
    while (completed_ < times_ &&
           (completed_ + 1 < times_ ? runs + kTimeEpsilon >= completed_ + 1 : t >= 1.0f)) {
        action.update(1.0f);
        // The update may have stopped this repeat, whose stop() has then stopped the inner action
        // already.
        if (!isRunning()) {
            return;
        }
        action.stop();
        if (++completed_ < times_) {
            action.startWithTarget(target_);
        }
    }
    if (completed_ < times_) {
        action.update(static_cast<float>(runs - completed_));
    }
}

}  // namespace engine

#include "engine/actions/Sequence.h"

#include "engine/base/Assert.h"
#include "engine/base/TimeEpsilon.h"

namespace engine {

Sequence* Sequence::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        ENGINE_ASSERT(action != nullptr);
        actions_.emplace_back(action);
        startTimes_.push_back(total);
        total += action->getDuration();
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) {
        actions_[current_]->stop();
    }
    currentStarted_ = false;
    ActionInterval::stop();
}

bool Sequence::endsBy(std::size_t index, double time, float t) const {
    // A timed last action ends with the sequence only, so that an ease overshooting the end
    // still moves it; the others end when the time passes their end.
    const double duration = actions_[index]->getDuration();
    if (index + 1 == actions_.size() && duration > 0.0) {
        return t >= 1.0f;
    }
    return time + kTimeEpsilon >= startTimes_[index] + duration;
}

void Sequence::update(float t) {
    const double time = static_cast<double>(t) * getDuration();
    while (isRunning() && current_ < actions_.size()) {
        FiniteTimeAction& action = *actions_[current_];
        if (!currentStarted_) {
            currentStarted_ = true;
            action.startWithTarget(target_);
        }
        if (!endsBy(current_, time, t)) {
            const double duration = action.getDuration();
            const double local = (time - startTimes_[current_]) / duration;
            action.update(static_cast<float>(local));
            return;
        }
        action.update(1.0f);
        if (!isRunning()) {
            return;  // the action stopped the sequence (a call-back or a removal)
        }
        action.stop();
        currentStarted_ = false;
        ++current_;
    }
}

}  // namespace engine

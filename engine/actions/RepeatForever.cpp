#include "engine/actions/RepeatForever.h"

#include "engine/base/Assert.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    ENGINE_ASSERT(action != nullptr);
    action_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    action_->startWithTarget(target);
}

void RepeatForever::stop() {
    action_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    ActionInterval& action = *action_;
    action.step(dt);
    // A frame longer than a run restarts it as often as needed; a run of no duration goes once
    // per frame.
    while (isRunning() && action.isDone()) {
        const double overflow = action.getElapsed() - action.getDuration();
        action.stop();
        action.startWithTarget(target_);
        if (action.getDuration() <= 0.0f || overflow <= 0.0) {
            return;
        }
        action.step(static_cast<float>(overflow));
    }
}

void RepeatForever::update(float t) {
    action_->update(t);
}

}  // namespace engine

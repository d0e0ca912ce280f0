/*
 * Drives an inner action by the ease's own clock: the inner action is started and stopped along
 * with the ease but never stepped, and just receives the reshaped progress through update().
 */
#include "engine/actions/ActionEase.h"

#include "engine/base/Assert.h"

namespace engine {

ActionEase* ActionEase::create(ActionInterval* action, easing::Curve curve) {
    return createAutoreleased<ActionEase>(action, curve);
}

bool ActionEase::init(ActionInterval* action, easing::Curve curve) {
    ENGINE_ASSERT(action != nullptr && curve != nullptr);
    action_ = action;
    curve_ = curve;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    action_->startWithTarget(target);
}

void ActionEase::stop() {
    action_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends bypass the curve, so its rounding cannot shift them.
    if (t <= 0.0f || t >= 1.0f) {
        action_->update(t);
        return;
    }
    action_->update(static_cast<float>(curve_(t)));
}

}  // namespace engine

/*
 * Passes interpolated values to the target through its ActionTweenDelegate interface, looked up
 * once at each start.
 */
#include "engine/actions/ActionTween.h"

#include <cmath>

#include "engine/actions/ActionTweenDelegate.h"
#include "engine/base/Assert.h"
#include "engine/scene/Node.h"

namespace engine {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return createAutoreleased<ActionTween>(duration, key, from, to);
}

bool ActionTween::init(float duration, const std::string& key, float from, float to) {
    key_ = key;
    from_ = from;
    to_ = to;
    return initWithDuration(duration);
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    delegate_ = dynamic_cast<ActionTweenDelegate*>(target);
    ENGINE_ASSERT(delegate_ != nullptr);
}

// std::lerp gives exactly to_ at t = 1. From 10 to 20, t = 0.25 sends 12.5.
void ActionTween::update(float t) {
    delegate_->updateTweenAction(std::lerp(from_, to_, t), key_);
}

}  // namespace engine

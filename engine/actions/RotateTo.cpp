/*
 * Fixes a signed turn at the start and applies a share of it on each update.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    endRotation_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startRotation_ = target->getRotation();
    // From 350 to 10 the difference of -340 becomes 20: the target turns towards 370 and the last
    // update sets 10.
    turn_ = std::remainder(endRotation_ - startRotation_, 360.0f);
}

void RotateTo::update(float t) {
    target_->setRotation(t >= 1.0f ? endRotation_ : startRotation_ + turn_ * t);
}

}  // namespace engine

/*
 * Adds a share of the angle to the rotation read at the start, so rounding errors do not build up
 * from one update to the next.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    degrees_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startRotation_ = target->getRotation();
}

void RotateBy::update(float t) {
    target_->setRotation(startRotation_ + degrees_ * t);
}

}  // namespace engine

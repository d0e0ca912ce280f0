/*
 * Interpolates from the position read at the start to a fixed end, overwriting any other move made
 * in between.
 */
#include "engine/actions/MoveTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    endPosition_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
}

void MoveTo::update(float t) {
    // std::lerp returns the end value itself at t = 1 and goes past it for larger t.
    target_->setPosition(std::lerp(startPosition_.x, endPosition_.x, t),
                         std::lerp(startPosition_.y, endPosition_.y, t));
}

}  // namespace engine

/*
 * Places the target at a start point plus a share of the offset.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& offset) {
    return createAutoreleased<MoveBy>(duration, offset);
}

bool MoveBy::init(float duration, const Vec2& offset) {
    offset_ = offset;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
    previousPosition_ = startPosition_;
}

void MoveBy::update(float t) {
    // If something else shifted the node by 5 since the last step, the start shifts by 5 too and
    // that move is kept.
    startPosition_ += target_->getPosition() - previousPosition_;
    const Vec2 position = startPosition_ + offset_ * t;
    target_->setPosition(position);
    previousPosition_ = position;
}

}  // namespace engine

/*
 * Interpolates each axis separately from the scale read at the start to the stored end.
 */
#include "engine/actions/ScaleTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    setEndScale(scaleX, scaleY);
    return initWithDuration(duration);
}

// Called by init, and again by ScaleBy on each start to replace the end before updates use it.
void ScaleTo::setEndScale(float scaleX, float scaleY) {
    endScaleX_ = scaleX;
    endScaleY_ = scaleY;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startScaleX_ = target->getScaleX();
    startScaleY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    // At t = 1 std::lerp returns the end value itself, without a rounding error.
    target_->setScaleX(std::lerp(startScaleX_, endScaleX_, t));
    target_->setScaleY(std::lerp(startScaleY_, endScaleY_, t));
}

}  // namespace engine

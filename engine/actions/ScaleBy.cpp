/*
 * Turns factors into an absolute end scale at each start and leaves the interpolation to ScaleTo.
 */
#include "engine/actions/ScaleBy.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    return ScaleTo::init(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The start must have been read by now: a scale of 2 with a factor of 1.5 ends at 3.
    setEndScale(getStartScaleX() * factorX_, getStartScaleY() * factorY_);
}

}  // namespace engine

/*
 * Computes each channel from the colour read at the start plus a share of its change, so a clamp
 * in one update does not distort later ones.
 */
#include "engine/actions/TintBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

std::uint8_t shiftChannel(std::uint8_t from, int delta, float t) {
    // The sum can leave the byte range, so it is made in a wider type: 200 with a delta of 100
    // gives 250 at t = 0.5, and 300, clamped to 255, at t = 1.
    const long shifted = from + std::lround(static_cast<float>(delta) * t);
    return static_cast<std::uint8_t>(std::clamp(shifted, 0L, 255L));
}

}  // namespace

TintBy* TintBy::create(float duration, int deltaRed, int deltaGreen, int deltaBlue) {
    return createAutoreleased<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int deltaRed, int deltaGreen, int deltaBlue) {
    deltaRed_ = deltaRed;
    deltaGreen_ = deltaGreen;
    deltaBlue_ = deltaBlue;
    return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startColor_ = target->getColor();
}

void TintBy::update(float t) {
    target_->setColor({shiftChannel(startColor_.r, deltaRed_, t),
                       shiftChannel(startColor_.g, deltaGreen_, t),
                       shiftChannel(startColor_.b, deltaBlue_, t)});
}

}  // namespace engine

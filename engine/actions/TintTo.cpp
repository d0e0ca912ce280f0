/*
 * Mixes each channel separately between the colour read at the start and the end colour.
 */
#include "engine/actions/TintTo.h"

#include "engine/actions/ChannelMix.h"
#include "engine/scene/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createAutoreleased<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color) {
    endColor_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read on each start, so a repeated run begins from the colour the target has then.
    startColor_ = target->getColor();
}

void TintTo::update(float t) {
    target_->setColor({mixChannel(startColor_.r, endColor_.r, t),
                       mixChannel(startColor_.g, endColor_.g, t),
                       mixChannel(startColor_.b, endColor_.b, t)});
}

}  // namespace engine

/*
 * Blends from the opacity found at the start to the given one.
 */
#include "engine/actions/FadeTo.h"

#include "engine/actions/ChannelMix.h"
#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity) {
    endOpacity_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a reused action fades from the current opacity.
    startOpacity_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // From 0 to 255, t = 0.5 gives 127.5, rounded to 128.
    target_->setOpacity(mixChannel(startOpacity_, endOpacity_, t));
}

}  // namespace engine

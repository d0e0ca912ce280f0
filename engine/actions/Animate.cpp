/*
 * Turns the progress of the run into a frame index and sets that frame on the sprite when the
 * index changes. The sprite's own frame is saved at the start and, if the animation asks for it,
 * put back by stop().
 */
#include "engine/actions/Animate.h"

#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) {
        return false;
    }
    animation_ = animation;
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite ? sprite->getSpriteFrame() : nullptr;
    // Forces the first update to set a frame, even if its index equals the one left from an
    // earlier run.
    showing_ = false;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (sprite && animation_->getRestoreOriginalFrame() && originalFrame_) {
        sprite->setSpriteFrame(originalFrame_.get());
    }
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

// Needs at least one frame. With two loops of four one-unit frames, t = 0.625 is 1.25 loops, so
// 0.25 of a loop or 1 unit, which selects index 1. At t = 1 the fraction would wrap to 0 and show
// the first frame, so it is set to 1 and the search falls through to the last.
std::size_t Animate::frameIndexAt(float t) const {
    const std::vector<AnimationFrame>& frames = animation_->getFrames();
    const float loops = static_cast<float>(animation_->getLoops());
    const float loopProgress = t >= 1.0f ? 1.0f : t * loops - std::floor(t * loops);
    const float units = loopProgress * animation_->getTotalDelayUnits();
    float frameEnd = 0.0f;
    for (std::size_t index = 0; index < frames.size(); ++index) {
        frameEnd += frames[index].delayUnits;
        if (units < frameEnd) {
            return index;
        }
    }
    return frames.size() - 1;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (!sprite || animation_->getFrames().empty()) {
        return;
    }
    const std::size_t index = frameIndexAt(t);
    if (!showing_ || index != shownIndex_) {
        sprite->setSpriteFrame(animation_->getFrames()[index].spriteFrame.get());
        shownIndex_ = index;
        showing_ = true;
    }
}

}  // namespace engine

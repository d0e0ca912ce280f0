/*
 * Builds the frame list and keeps the sum of its delay units in step with it, so that the duration
 * needs no walk over the frames.
 */
#include "engine/actions/Animation.h"

#include <algorithm>

#include "engine/render/SpriteFrameCache.h"

namespace engine {

Animation* Animation::create() {
    return createAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    for (SpriteFrame* frame : frames) {
        addSpriteFrame(frame);
    }
    setDelayPerUnit(delayPerUnit);
    setLoops(loops);
    return true;
}

// A null frame is skipped and adds no time. Negative or NaN units become 0, so the total never
// shrinks.
void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!frame) {
        return;
    }
    const float units = std::max(0.0f, delayUnits);
    frames_.push_back({frame, units});
    totalDelayUnits_ += units;
}

bool Animation::addSpriteFrameWithName(const std::string& frameName, float delayUnits) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // A null frame adds nothing, so the lookup result alone tells whether the frame was added.
    addSpriteFrame(frame, delayUnits);
    return frame != nullptr;
}

}  // namespace engine

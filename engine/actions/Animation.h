#pragma once

#include <string>
#include <vector>

#include "engine/actions/AnimationFrame.h"
#include "engine/base/Ref.h"

namespace engine {

// A sequence of sprite frames for Animate: each frame shows for its delay units times the delay
// per unit, and the whole plays `loops` times.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops = 1);
    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.0f);
    // Adds the frame of that name from the sprite-frame cache; false (nothing added) when the
    // cache has none.
    bool addSpriteFrameWithName(const std::string& frameName, float delayUnits = 1.0f);
    const std::vector<AnimationFrame>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    // At least one.
    void setLoops(unsigned loops) { loops_ = loops == 0 ? 1 : loops; }
    unsigned getLoops() const { return loops_; }
    // When set, the sprite shows its picture from before the animation once it ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    float getTotalDelayUnits() const { return totalDelayUnits_; }
    // Seconds of one loop.
    float getDuration() const { return totalDelayUnits_ * delayPerUnit_; }

private:
    std::vector<AnimationFrame> frames_;
    float totalDelayUnits_ = 0.0f;
    float delayPerUnit_ = 0.0f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine

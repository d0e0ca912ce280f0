#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Shows the frames of an Animation on a Sprite, each for its share of the time, over every
// loop of the animation. Targets that are no sprite are left alone.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    // The index of the frame shown at fraction `t` of the whole run.
    std::size_t frameIndexAt(float t) const;

    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    std::size_t shownIndex_ = 0;
    bool showing_ = false;
};

}  // namespace engine

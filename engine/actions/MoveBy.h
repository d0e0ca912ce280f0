#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

// Moves the target by an offset. Moves of several actions at once add up: each step carries
// over what others changed since its last step.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& offset);
    bool init(float duration, const Vec2& offset);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 offset_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

}  // namespace engine

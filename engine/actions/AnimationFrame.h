#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

// One picture of an Animation, shown for `delayUnits` times the animation's delay per unit.
struct AnimationFrame {
    RefPtr<SpriteFrame> spriteFrame;
    float delayUnits = 1.0f;
};

}  // namespace engine

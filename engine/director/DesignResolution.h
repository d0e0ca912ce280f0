#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

// How the design size is fitted to the window.
enum class ResolutionPolicy {
    // The design height fills the window; the width follows the window's aspect ratio.
    FixedHeight,
    // The design width fills the window; the height follows the window's aspect ratio.
    FixedWidth,
};

// Maps the window's frame (pixels) to design points under a resolution policy.
class DesignResolution {
public:
    void setFrameSize(const Size& frameSize) { frameSize_ = frameSize; }
    void setDesignSize(const Size& designSize, ResolutionPolicy policy);

    const Size& getFrameSize() const { return frameSize_; }
    // The size asked for; the win size is what the policy makes of it.
    const Size& getDesignSize() const { return designSize_; }
    ResolutionPolicy getPolicy() const { return policy_; }
    // The window in design points; with a fixed policy the whole of it is visible.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    // Frame pixels per design point.
    float getScale() const;

private:
    Size frameSize_{1366.0f, 768.0f};
    Size designSize_{1366.0f, 768.0f};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
};

}  // namespace engine

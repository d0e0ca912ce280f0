/*
 * Derives the scale from the axis the policy fixes and stretches the other axis to match the
 * window. With a design of 1366 x 768, fixed height and a 2000 x 1536 frame, the scale is 2 and
 * the win size 1000 x 768.
 */
#include "engine/director/DesignResolution.h"

#include "engine/base/Assert.h"

namespace engine {

void DesignResolution::setDesignSize(const Size& designSize, ResolutionPolicy policy) {
    ENGINE_ASSERT(designSize.width > 0.0f && designSize.height > 0.0f);
    designSize_ = designSize;
    policy_ = policy;
}

float DesignResolution::getScale() const {
    if (policy_ == ResolutionPolicy::FixedHeight) {
        return frameSize_.height / designSize_.height;
    }
    return frameSize_.width / designSize_.width;
}

Size DesignResolution::getWinSize() const {
    const float scale = getScale();
    if (scale <= 0.0f) {
        return designSize_;  // no window yet
    }
    if (policy_ == ResolutionPolicy::FixedHeight) {
        return {frameSize_.width / scale, designSize_.height};
    }
    return {designSize_.width, frameSize_.height / scale};
}

}  // namespace engine

#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales the target to a horizontal and vertical scale, ending exactly on them.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // ScaleBy reuses the interpolation with an end relative to the start.
    void setEndScale(float scaleX, float scaleY);
    float getStartScaleX() const { return startScaleX_; }
    float getStartScaleY() const { return startScaleY_; }

private:
    float endScaleX_ = 1.0f;
    float endScaleY_ = 1.0f;
    float startScaleX_ = 1.0f;
    float startScaleY_ = 1.0f;
};

}  // namespace engine

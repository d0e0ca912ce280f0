#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target to an angle in degrees the short way round (at most half a turn) and ends
// with the rotation set exactly to that angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float endRotation_ = 0.0f;
    float startRotation_ = 0.0f;
    float turn_ = 0.0f;
};

}  // namespace engine

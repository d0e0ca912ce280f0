#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration. Each step adds the frame time and applies the progress;
// the step that reaches the duration applies exactly 1, so the action ends on its target value
// however the frame times add up.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    // Seconds since the start; may pass the duration by part of the last frame.
    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float seconds);

private:
    float progress() const;

    double elapsed_ = 0.0;
};

}  // namespace engine

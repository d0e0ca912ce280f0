#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action that does its whole work in its first step (`update(1)`).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

private:
    bool done_ = false;
};

}  // namespace engine

#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Removes the target from its parent with clean-up, which stops the target's actions.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    void update(float t) override;
};

}  // namespace engine

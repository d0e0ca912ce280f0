#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Waits for its duration; in a sequence it delays what follows.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float /*t*/) override {}
};

}  // namespace engine

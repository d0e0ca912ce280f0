#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a known duration in seconds (zero for an instant one).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    void setDuration(float seconds) { duration_ = seconds; }

private:
    float duration_ = 0.0f;
};

}  // namespace engine

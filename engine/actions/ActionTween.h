#pragma once

#include <string>

#include "engine/actions/ActionInterval.h"

namespace engine {

class ActionTweenDelegate;

// Moves a named float property from one value to another; the target must implement
// ActionTweenDelegate, which receives each value with the key. The last value is exactly `to`.
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    bool init(float duration, const std::string& key, float from, float to);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::string key_;
    float from_ = 0.0f;
    float to_ = 0.0f;
    ActionTweenDelegate* delegate_ = nullptr;
};

}  // namespace engine

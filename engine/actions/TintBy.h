#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color3B.h"

namespace engine {

// Adds a signed amount to each colour channel of the target; channels stay within 0 and 255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int deltaRed, int deltaGreen, int deltaBlue);
    bool init(float duration, int deltaRed, int deltaGreen, int deltaBlue);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    int deltaRed_ = 0;
    int deltaGreen_ = 0;
    int deltaBlue_ = 0;
    Color3B startColor_;
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs actions one after another. A frame that crosses the end of one action finishes it
// exactly and gives the rest of the frame to the next. Each action starts when its turn comes,
// so relative actions begin from where the previous ones left the target.
class Sequence : public ActionInterval {
public:
    template <typename... Actions>
    static Sequence* create(Actions*... actions) {
        return createWithActions({actions...});
    }
    static Sequence* createWithActions(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    bool endsBy(std::size_t index, double time, float t) const;

    // Fixed after init, so the parts live as long as the sequence.
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> startTimes_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine

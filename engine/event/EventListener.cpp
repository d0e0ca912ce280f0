/*
 * Checks a listener's flags and its node's state just before each call.
 */
#include "engine/event/EventListener.h"

#include "engine/scene/Node.h"

namespace engine {

bool EventListener::isListening() const {
    if (!registered_ || !enabled_) {
        return false;
    }
    return fixedPriority_ != 0 || (node_ && node_->isRunning() && !node_->isPaused());
}

}  // namespace engine

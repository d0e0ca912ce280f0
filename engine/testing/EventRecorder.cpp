/*
 * Observes a dispatcher's custom events and copies the name and payload of those that pass a name
 * filter. observerId_ is both the handle for removal and the recording flag, with 0 meaning not
 * observing.
 */
#include "engine/testing/EventRecorder.h"

#include <utility>

#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"

namespace engine::testing {

EventRecorder::EventRecorder(EventDispatcher& dispatcher) : dispatcher_(dispatcher) {}

// The observer captures this, so it must be removed before the recorder goes away.
EventRecorder::~EventRecorder() {
    stop();
}

void EventRecorder::start() {
    start({});
}

void EventRecorder::start(std::set<std::string> names) {
    // Without this a second start would leave two observers, and each event would be recorded
    // twice.
    stop();
    names_ = std::move(names);
    observerId_ =
        dispatcher_.addCustomEventObserver([this](const EventCustom& event) { record(event); });
}

void EventRecorder::stop() {
    if (observerId_ != 0) {
        dispatcher_.removeCustomEventObserver(std::exchange(observerId_, 0));
    }
}

void EventRecorder::record(const EventCustom& event) {
    if (names_.empty() || names_.contains(event.getEventName())) {
        records_.push_back({event.getEventName(), event.getPayload()});
    }
}

std::vector<std::string> EventRecorder::names() const {
    std::vector<std::string> result;
    result.reserve(records_.size());
    for (const Record& entry : records_) {
        result.push_back(entry.name);
    }
    return result;
}

}  // namespace engine::testing

/*
 * Pairs an event name with a callback, which the dispatcher runs through invoke for events of that
 * name.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/event/EventListener.h"

namespace engine {

class EventCustom;

// Hears the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom& event)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);
    EventListenerCustom() : EventListener(Type::Custom) {}
    bool init(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return eventName_; }
    // Registration asserts this, so invoke can call without a test; calling an empty std::function
    // would throw.
    bool isValid() const override { return !eventName_.empty() && callback_ != nullptr; }
    void invoke(EventCustom& event) const { callback_(event); }

private:
    std::string eventName_;
    Callback callback_;
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/event/Event.h"

namespace engine {

// A broadcast by name with an optional short text payload (empty when there is none).
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, std::string payload = {});

    const std::string& getEventName() const { return name_; }
    const std::string& getPayload() const { return payload_; }

private:
    std::string name_;
    std::string payload_;
};

}  // namespace engine

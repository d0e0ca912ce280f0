/*
 * Builds a custom event by moving its name and payload into place.
 */
#include "engine/event/EventCustom.h"

#include <utility>

namespace engine {

EventCustom::EventCustom(std::string name, std::string payload)
    : Event(Type::Custom), name_(std::move(name)), payload_(std::move(payload)) {}

}  // namespace engine

#include "engine/director/SteadyFrameClock.h"

#include <chrono>

namespace engine {

double SteadyFrameClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine

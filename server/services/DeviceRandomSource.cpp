/*
 * Keeps the generator in thread-local storage, so threads draw without locks or shared state.
 */
#include "server/services/DeviceRandomSource.h"

namespace server {

Random& DeviceRandomSource::next() {
    thread_local Random random = Random::fromDevice();
    return random;
}

DeviceRandomSource& DeviceRandomSource::instance() {
    static DeviceRandomSource source;
    return source;
}

}  // namespace server

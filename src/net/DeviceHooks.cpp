/*
 * Keeps one process-wide set of device callbacks, which install replaces as a whole, and forwards
 * each query to it; an empty callback yields an empty identifier, the key itself or false.
 */
#include "net/DeviceHooks.h"

#include <utility>

namespace {

DeviceHooks::Services& installed() {
    static DeviceHooks::Services services;
    return services;
}

}  // namespace

void DeviceHooks::install(Services services) {
    installed() = std::move(services);
}

bool DeviceHooks::isInstalled() {
    return static_cast<bool>(installed().deviceUID);
}

std::string DeviceHooks::deviceUID() {
    return installed().deviceUID ? installed().deviceUID() : std::string();
}

std::string DeviceHooks::localizedText(const std::string& key) {
    return installed().localizedText ? installed().localizedText(key) : key;
}

bool DeviceHooks::isChinese() {
    return installed().isChinese && installed().isChinese();
}

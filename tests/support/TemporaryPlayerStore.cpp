/*
 * Points the engine's writable path at a temporary folder and drops the singletons, so that none
 * created earlier carries over into the test.
 */
#include "tests/support/TemporaryPlayerStore.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "net/DeviceHooks.h"
#include "net/InfoUtils.h"

TemporaryPlayerStore::TemporaryPlayerStore(std::string deviceUID)
    : directory_(folder_.path().empty() ? std::string() : folder_.path().string() + "/") {
    installDeviceUID(deviceUID);
    engine::FileUtils::getInstance()->setWritablePath(directory_);
    restart();
}

TemporaryPlayerStore::~TemporaryPlayerStore() {
    // Runs before the `folder_` member is destroyed, so the singletons go while their directory
    // still exists.
    restart();
    DeviceHooks::install({});
}

void TemporaryPlayerStore::restart() {
    InfoUtils::destroyInstance();
    engine::Settings::destroyInstance();
}

void TemporaryPlayerStore::installDeviceUID(const std::string& deviceUID) {
    DeviceHooks::install({[deviceUID] { return deviceUID; }, nullptr, nullptr});
}

#include "tests/support/TemporaryPlayerStore.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "net/DeviceHooks.h"
#include "net/InfoUtils.h"

namespace {

std::string makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "slots-store-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const char* created = ::mkdtemp(name.data());
    return created != nullptr ? std::string(created) + "/" : std::string();
}

}  // namespace

TemporaryPlayerStore::TemporaryPlayerStore(std::string deviceUID)
    : directory_(makeTemporaryDirectory()) {
    installDeviceUID(deviceUID);
    engine::FileUtils::getInstance()->setWritablePath(directory_);
    restart();
}

TemporaryPlayerStore::~TemporaryPlayerStore() {
    restart();
    DeviceHooks::install({});
    std::error_code error;
    std::filesystem::remove_all(directory_, error);
}

void TemporaryPlayerStore::restart() {
    InfoUtils::destroyInstance();
    engine::Settings::destroyInstance();
}

void TemporaryPlayerStore::installDeviceUID(const std::string& deviceUID) {
    DeviceHooks::install({[deviceUID] { return deviceUID; }, nullptr, nullptr});
}

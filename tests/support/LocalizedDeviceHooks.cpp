/*
 * Fills the device hooks with functions that fetch the `LocalLanguage` instance at each call, so a
 * language switch takes effect without installing them again.
 */
#include "tests/support/LocalizedDeviceHooks.h"

#include <string>

#include "device/LocalLanguage.h"
#include "net/DeviceHooks.h"
#include "tests/support/GameHarness.h"

void installLocalizedDeviceHooks() {
    DeviceHooks::install({
        .deviceUID = [] { return std::string(GameHarness::kDeviceUID); },
        .localizedText =
            [](const std::string& key) {
                return LocalLanguage::getInstance()->localizedString(key);
            },
        .isChinese = &LocalLanguage::isChinese,
    });
}

/*
 * Plugs device and UI functions into hooks for code that cannot include them: `install` fills the
 * DeviceHooks table, then lets NetworkMask connect itself.
 */
#include "ui/DeviceServices.h"

#include <string>

#include "device/DesktopLumoUtils.h"
#include "device/DeviceUtils.h"
#include "device/LocalLanguage.h"
#include "net/DeviceHooks.h"
#include "ui/NetworkMask.h"

void DeviceServices::install() {
    DesktopLumoUtils::install();
    DeviceHooks::install({
        .deviceUID = &DeviceUtils::getDeviceUID,
        .localizedText =
            [](const std::string& key) {
                // The instance is looked up on each call, not captured at installation.
                return LocalLanguage::getInstance()->localizedString(key);
            },
        .isChinese = &LocalLanguage::isChinese,
    });
    NetworkMask::install();
}

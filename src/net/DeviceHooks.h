#pragma once

#include <functional>
#include <string>

// What the record needs from the device services without depending on them (they build on
// the record themselves): the device identifier, which names the device to the server and
// binds the local store to it, and the guest name in the device language. The device layer
// installs them at start-up.
class DeviceHooks {
public:
    struct Services {
        std::function<std::string()> deviceUID;
        std::function<std::string(const std::string& key)> localizedText;
        std::function<bool()> isChinese;
    };

    static void install(Services services);
    // Whether the device identifier is installed; the local store needs it before its first use.
    static bool isInstalled();

    // "" when no identifier is installed, as when the platform cannot tell.
    static std::string deviceUID();
    // The key itself when no string table is installed.
    static std::string localizedText(const std::string& key);
    static bool isChinese();
};

#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/JavaClassProvider.h"

// The desktop's answers to the static methods of the companion class LumoUtils, built on the
// engine's services: a per-installation identifier kept in the settings store, the build's
// version, the view's clipboard, the desktop's browser and the device's date format.
class DesktopLumoUtils : public engine::JavaClassProvider {
public:
    // Opens a web address; false when it could not.
    using UrlOpener = std::function<bool(const std::string& url)>;

    // The settings key of the installation's identifier.
    static constexpr std::string_view kMobileIdKey = "DeviceMobileId";

    explicit DesktopLumoUtils(UrlOpener openUrl) : openUrl_(std::move(openUrl)) {}

    // Serves LumoUtils through the JavaBridge with a new desktop provider that opens pages with
    // `openUrl`.
    static void install(UrlOpener openUrl = &openInBrowser);
    // Opens the address in the desktop's browser through the installed view; false without one.
    static bool openInBrowser(const std::string& url);

    std::optional<engine::JavaValue> callStaticMethod(
        std::string_view method, std::string_view signature,
        std::span<const engine::JavaValue> arguments) override;

    // The installation's identifier: 32 hexadecimal digits of 128 random bits, made on the first
    // call and kept in the settings store (flushed at once) so that restarts give the same one.
    static std::string mobileId();
    // The web page that shares `message`: the share link with the message as its "text"
    // parameter.
    static std::string shareUrl(std::string_view message);

private:
    UrlOpener openUrl_;
};

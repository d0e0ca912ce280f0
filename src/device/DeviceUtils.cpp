/*
 * Turns device requests into static calls on the class named by LumoUtilsMethods, sent through the
 * JavaBridge by method name and signature. Calls with a result use a fallback when the bridge
 * gives none, while calls without one report nothing back. The remaining methods return constants,
 * build a text or do nothing, and no state is kept between calls.
 */
#include "device/DeviceUtils.h"

#include "config/BuildConfig.h"
#include "device/LumoUtilsMethods.h"
#include "engine/platform/JavaBridge.h"

namespace {

using Methods = LumoUtilsMethods;
using engine::JavaBridge;

}  // namespace

std::string DeviceUtils::getDeviceUID() {
    return JavaBridge::callStaticStringMethod(Methods::kClassName, Methods::kGetMobileId.name,
                                              Methods::kGetMobileId.signature)
        .value_or("");
}

std::string DeviceUtils::getDeviceName() {
    return {};
}

std::string DeviceUtils::getAppVersion() {
    return JavaBridge::callStaticStringMethod(Methods::kClassName, Methods::kGetVersion.name,
                                              Methods::kGetVersion.signature)
        .value_or(kFallbackAppVersion);
}

void DeviceUtils::copyToPasteboard(const std::string& text) {
    JavaBridge::callStaticVoidMethod(Methods::kClassName, Methods::kSetClipboard.name,
                                     Methods::kSetClipboard.signature, text);
}

void DeviceUtils::keepScreenOn(bool) {}

std::string DeviceUtils::toSystemDate(std::int64_t unixSeconds) {
    // The time must go out as a std::int64_t, the type that DesktopLumoUtils reads back with
    // std::get.
    return JavaBridge::callStaticStringMethod(Methods::kClassName, Methods::kToSystemDate.name,
                                              Methods::kToSystemDate.signature, unixSeconds)
        .value_or("");
}

void DeviceUtils::share(const engine::Vec2&, const std::string& text, const std::string&,
                        const std::function<void()>&, bool) {
    // Sends one text that already holds the link; the desktop provider then puts it, link
    // included, into the page address as a parameter.
    JavaBridge::callStaticVoidMethod(Methods::kClassName, Methods::kAppShare.name,
                                     Methods::kAppShare.signature, shareMessage(text));
}

std::string DeviceUtils::shareMessage(const std::string& text) {
    return text + " " + std::string(config::kShareLink);
}

bool DeviceUtils::canShareToApp() {
    return false;
}

bool DeviceUtils::rateUs() {
    JavaBridge::callStaticVoidMethod(Methods::kClassName, Methods::kSkipMarket.name,
                                     Methods::kSkipMarket.signature);
    // True means only that the request was sent; a page that failed to open is not noticed.
    return true;
}

bool DeviceUtils::needRateUs() {
    return false;
}

bool DeviceUtils::canFeedback() {
    return false;
}

void DeviceUtils::feedback() {}

void DeviceUtils::scheduleLocalNotificationOnce(const std::string&, const std::string&, int) {}

void DeviceUtils::cancelLocalNotification(const std::string&) {}

void DeviceUtils::scheduleLocalNotification() {}

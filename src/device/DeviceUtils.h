#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Vec2.h"

// The device operations of the game: those the operating system answers go to the companion
// class LumoUtils through the engine's JavaBridge and fall back when it lacks the method; the
// rest are the fixed answers of this platform, kept so that callers are the same everywhere.
// Main thread only.
class DeviceUtils {
public:
    static constexpr const char* kFallbackAppVersion = "1.0";

    DeviceUtils() = delete;

    // Names the device to the server and binds the local store to it; "" when unknown.
    static std::string getDeviceUID();
    // Always "" on this platform.
    static std::string getDeviceName();
    // "1.0" when the companion class cannot tell.
    static std::string getAppVersion();
    static void copyToPasteboard(const std::string& text);
    // Does nothing on this platform.
    static void keepScreenOn(bool on);
    // The device date of a Unix time (tournament history); "" when the companion class cannot
    // tell.
    static std::string toSystemDate(std::int64_t unixSeconds);

    // Hands `text`, a space and the share link to the device's sharing. This platform always
    // appends the link and ignores `position`, `extraText` and `forceLink`; it never calls
    // `onDone`, since it cannot learn whether the player shared.
    static void share(const engine::Vec2& position, const std::string& text,
                      const std::string& extraText, const std::function<void()>& onDone,
                      bool forceLink);
    // The message `share` hands over.
    static std::string shareMessage(const std::string& text);
    // Always false on this platform: sharing goes through the browser, not to other apps.
    static bool canShareToApp();
    // Opens the game's page in the store; true.
    static bool rateUs();
    // Always false on this platform: the store cannot confirm a rating.
    static bool needRateUs();
    // Always false on this platform, and `feedback` does nothing.
    static bool canFeedback();
    static void feedback();

    // Local notifications do nothing on this platform, which has no notification service.
    static void scheduleLocalNotificationOnce(const std::string& key, const std::string& text,
                                              int seconds);
    static void cancelLocalNotification(const std::string& key);
    static void scheduleLocalNotification();
};

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Vec2.h"
#include "ui/SystemFontWeight.h"

namespace engine {
class Animate;
}  // namespace engine

// The game's static facade over the services its screens share. Each operation forwards to the
// single-purpose class that owns it: CipherUtils (cipher), DeviceUtils and DeviceSettings
// (device operations and switches), AudioEngine (the click), DisplayFormat, BitSequence and
// SystemFont (formatting), FrameAnimations (frame-by-frame animations), MessageBox and
// NetworkMask (the message box and the wait mask). The folders below the UI
// never include this facade; they use those classes. Main thread only, except the pure formatting
// and cipher operations.
class CommonUtils {
public:
    CommonUtils() = delete;

    // The game's cipher with the build-time pass (see CipherUtils).
    static std::string encrypt(std::string_view text);
    static std::string decrypt(std::string_view base64);
    // In place over a buffer of whole 16-byte blocks; false for any other length.
    static bool encrypt(unsigned char* data, int length);
    static bool decrypt(unsigned char* data, int length);
    static std::string base64Encrypt(std::string_view text);
    static std::string base64Decrypt(std::string_view base64);

    // Device and app (see DeviceUtils).
    static std::string getDeviceUID();
    static std::string getDeviceName();
    static std::string getAppVersion();
    static void copyToPasteboard(const std::string& text);
    static void keepScreenOn(bool on);

    // The player's switches (see DeviceSettings); the setters store only, so callers also
    // switch AudioEngine.
    static bool getSoundAvailable();
    static bool setSoundAvailable(bool on);
    static bool getMusicAvailable();
    static bool setMusicAvailable(bool on);
    // The "click" effect every button handler plays first.
    static void playClickSound();

    // Social and store page.
    static void share(const engine::Vec2& position, const std::string& text,
                      const std::string& extraText, const std::function<void()>& onDone,
                      bool forceLink);
    static bool canShareToApp();
    // Whether to offer the share reward: an established installation that can share to apps
    // and has not shared this version yet.
    static bool needShare();
    static bool rateUs();
    static bool needRateUs();
    static bool canFeedback();
    static void feedback();
    // Records the first start; see DeviceSettings.
    static bool appInstalledRegist();

    static void scheduleLocalNotificationOnce(const std::string& key, const std::string& text,
                                              int seconds);
    static void cancelLocalNotification(const std::string& key);
    static void scheduleLocalNotification();

    // Display formats (see DisplayFormat, BitSequence, SystemFont).
    static std::string formatNumber(std::uint64_t amount);
    static std::string formatTime(long seconds, bool withoutHours);
    static long formatDay(long seconds);
    // The device's date of a Unix time; "" when the device cannot tell.
    static std::string toSystemDate(long seconds);
    static std::vector<bool> formatToBinary(std::uint32_t value);
    static int formatToNum(const std::vector<bool>& bits);
    static std::string getSystemFont(bool flag, SystemFontWeight weight);
    static void stringReplace(std::string& text, const std::string& search,
                              const std::string& replacement);

    // Frame-by-frame animations of numbered sprite frames (see FrameAnimations).
    static engine::Animate* createFSAnimate(const char* prefix, int frameCount,
                                            float secondsPerFrame, bool pingPong,
                                            std::string* key = nullptr);
    static engine::Animate* createFSAnimate(const char* prefix, const std::vector<int>& frames,
                                            float secondsPerFrame, std::string* key = nullptr);
    static void removeFSAnimate(const std::string& key);

    // The message box (see MessageBox): `text` already localized, `onClose` may be empty.
    static void showMsg(const std::string& text, float seconds, std::function<void()> onClose);
    // The network wait mask (see NetworkMask): one show per masked request, one removal per
    // answer.
    static void showNetworkMask();
    static void removeNetworkMask();
};

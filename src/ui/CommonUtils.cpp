/*
 * Gives screens one entry point to the cipher, device, settings, format, animation and message
 * classes. Nearly every method passes its arguments on and hands back the result unchanged, so
 * limits and failure values are those of the class called. The facade keeps no state of its own.
 * `needShare` is the exception that combines several answers, and one of its questions can write
 * to the local store.
 */
#include "ui/CommonUtils.h"

#include <utility>

#include "device/AudioEngine.h"
#include "device/DeviceUtils.h"
#include "net/CipherUtils.h"
#include "net/Server.h"
#include "ui/BitSequence.h"
#include "ui/DeviceSettings.h"
#include "ui/DisplayFormat.h"
#include "ui/FrameAnimations.h"
#include "ui/MessageBox.h"
#include "ui/NetworkMask.h"
#include "ui/ResourceNames.h"
#include "ui/SystemFont.h"

std::string CommonUtils::encrypt(std::string_view text) {
    return CipherUtils::encrypt(text);
}

std::string CommonUtils::decrypt(std::string_view base64) {
    return CipherUtils::decrypt(base64);
}

// Shares its name with the string version; the argument count picks between them. This one
// overwrites the caller's buffer and reports success, while the other returns a new string.
bool CommonUtils::encrypt(unsigned char* data, int length) {
    return CipherUtils::encrypt(data, length);
}

bool CommonUtils::decrypt(unsigned char* data, int length) {
    return CipherUtils::decrypt(data, length);
}

std::string CommonUtils::base64Encrypt(std::string_view text) {
    return CipherUtils::base64Encrypt(text);
}

std::string CommonUtils::base64Decrypt(std::string_view base64) {
    return CipherUtils::base64Decrypt(base64);
}

std::string CommonUtils::getDeviceUID() {
    return DeviceUtils::getDeviceUID();
}

std::string CommonUtils::getDeviceName() {
    return DeviceUtils::getDeviceName();
}

std::string CommonUtils::getAppVersion() {
    return DeviceUtils::getAppVersion();
}

void CommonUtils::copyToPasteboard(const std::string& text) {
    DeviceUtils::copyToPasteboard(text);
}

void CommonUtils::keepScreenOn(bool on) {
    DeviceUtils::keepScreenOn(on);
}

bool CommonUtils::getSoundAvailable() {
    return DeviceSettings::getSoundAvailable();
}

// The result tells whether the value was stored, not whether the sound is now on.
bool CommonUtils::setSoundAvailable(bool on) {
    return DeviceSettings::setSoundAvailable(on);
}

bool CommonUtils::getMusicAvailable() {
    return DeviceSettings::getMusicAvailable();
}

bool CommonUtils::setMusicAvailable(bool on) {
    return DeviceSettings::setMusicAvailable(on);
}

void CommonUtils::playClickSound() {
    AudioEngine::playEffect(ResourceNames::kClickSound, 1.0f, false);
}

void CommonUtils::share(const engine::Vec2& position, const std::string& text,
                        const std::string& extraText, const std::function<void()>& onDone,
                        bool forceLink) {
    DeviceUtils::share(position, text, extraText, onDone, forceLink);
}

bool CommonUtils::canShareToApp() {
    return DeviceUtils::canShareToApp();
}

// The order matters: `appInstalledRegist` comes first because it also records the installation
// time when none is stored. Placed after `canShareToApp`, it would be skipped whenever that
// returned false, and the waiting period would start later. The server record is consulted last,
// and only when the other two hold.
bool CommonUtils::needShare() {
    return appInstalledRegist() && canShareToApp() && !Server::isShare(getAppVersion());
}

bool CommonUtils::rateUs() {
    return DeviceUtils::rateUs();
}

bool CommonUtils::needRateUs() {
    return DeviceUtils::needRateUs();
}

bool CommonUtils::canFeedback() {
    return DeviceUtils::canFeedback();
}

void CommonUtils::feedback() {
    DeviceUtils::feedback();
}

// Not a pure query: without a readable stored time the call saves the current one and returns
// false. Later calls return true once more than 28,800 seconds have passed.
bool CommonUtils::appInstalledRegist() {
    return DeviceSettings::appInstalledRegist();
}

void CommonUtils::scheduleLocalNotificationOnce(const std::string& key, const std::string& text,
                                                int seconds) {
    DeviceUtils::scheduleLocalNotificationOnce(key, text, seconds);
}

void CommonUtils::cancelLocalNotification(const std::string& key) {
    DeviceUtils::cancelLocalNotification(key);
}

void CommonUtils::scheduleLocalNotification() {
    DeviceUtils::scheduleLocalNotification();
}

std::string CommonUtils::formatNumber(std::uint64_t amount) {
    return DisplayFormat::formatNumber(amount);
}

std::string CommonUtils::formatTime(long seconds, bool withoutHours) {
    return DisplayFormat::formatTime(seconds, withoutHours);
}

long CommonUtils::formatDay(long seconds) {
    return DisplayFormat::formatDay(seconds);
}

std::string CommonUtils::toSystemDate(long seconds) {
    return DeviceUtils::toSystemDate(seconds);
}

// The length follows the value, so callers that index a fixed position must check the size first:
// 6 gives three bits and 0 gives none.
std::vector<bool> CommonUtils::formatToBinary(std::uint32_t value) {
    return BitSequence::formatToBinary(value);
}

// Takes sequences of any length, and missing high bits count as zero. (false, true, true) gives 2
// + 4 = 6; 32 true bits give -1.
int CommonUtils::formatToNum(const std::vector<bool>& bits) {
    return BitSequence::formatToNum(bits);
}

std::string CommonUtils::getSystemFont(bool flag, SystemFontWeight weight) {
    return SystemFont::getSystemFont(flag, weight);
}

// Edits `text` in place and returns nothing, so a caller that still needs the original must copy
// it first.
void CommonUtils::stringReplace(std::string& text, const std::string& search,
                                const std::string& replacement) {
    DisplayFormat::stringReplace(text, search, replacement);
}

// `key` is an optional output and may be null, its default. The overload below takes an explicit
// list of frames and has no `pingPong` switch.
engine::Animate* CommonUtils::createFSAnimate(const char* prefix, int frameCount,
                                              float secondsPerFrame, bool pingPong,
                                              std::string* key) {
    return FrameAnimations::createFSAnimate(prefix, frameCount, secondsPerFrame, pingPong, key);
}

engine::Animate* CommonUtils::createFSAnimate(const char* prefix, const std::vector<int>& frames,
                                              float secondsPerFrame, std::string* key) {
    return FrameAnimations::createFSAnimate(prefix, frames, secondsPerFrame, key);
}

void CommonUtils::removeFSAnimate(const std::string& key) {
    FrameAnimations::removeFSAnimate(key);
}

// `onClose` is taken by value and moved on, which saves a second copy of the callback.
void CommonUtils::showMsg(const std::string& text, float seconds, std::function<void()> onClose) {
    MessageBox::show(text, seconds, std::move(onClose));
}

void CommonUtils::showNetworkMask() {
    NetworkMask::getInstance()->show();
}

// Goes to the same single mask as `showNetworkMask`, so each removal must answer one earlier show.
void CommonUtils::removeNetworkMask() {
    NetworkMask::getInstance()->remove();
}

/*
 * Keeps the player's switches and the installation time as text fields of one store group. All
 * reads go through `field` and all writes through `store`; the switches and the time differ only
 * in how they turn that text into a value.
 */
#include "ui/DeviceSettings.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>

#include "engine/base/UnixClock.h"
#include "net/InfoUtils.h"

namespace {

const std::string& playerGroup() {
    static const std::string group(InfoUtils::kPlayerGroup);
    return group;
}

std::string field(std::string_view key) {
    return InfoUtils::getInstance()->stringForKey(playerGroup(), key);
}

bool store(std::string_view key, std::string_view text) {
    return InfoUtils::getInstance()->setStringForKey(playerGroup(), key, text);
}

bool switchOf(std::string_view key) {
    // Any text other than "0" counts as on, including an empty one.
    return field(key) != "0";
}

bool storeSwitch(std::string_view key, bool on) {
    return store(key, on ? "1" : "0");
}

std::optional<std::int64_t> parsedSeconds(const std::string& text) {
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The whole text must be a number: "12x" stops early at the x and is refused, as are an empty
    // text and a value too large for 64 bits.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return seconds;
}

}  // namespace

bool DeviceSettings::getSoundAvailable() {
    return switchOf(kSoundKey);
}

bool DeviceSettings::setSoundAvailable(bool on) {
    return storeSwitch(kSoundKey, on);
}

bool DeviceSettings::getMusicAvailable() {
    return switchOf(kMusicKey);
}

bool DeviceSettings::setMusicAvailable(bool on) {
    return storeSwitch(kMusicKey, on);
}

bool DeviceSettings::appInstalledRegist() {
    const std::int64_t now = engine::UnixClock::current().nowSeconds();
    const std::optional<std::int64_t> installed = parsedSeconds(field(kInstallTimeKey));
    if (!installed) {
        // Also replaces an unreadable time. If the write fails, the next call finds no time and
        // tries again.
        store(kInstallTimeKey, std::to_string(now));
        return false;
    }
    // Strictly greater: 28,800 seconds after the stored time is still false, 28,801 is true. A
    // clock set back before the stored time gives a negative difference and so false.
    return now - *installed > kEstablishedAfterSeconds;
}

/*
 * Saves and reads two values per theme as text in the player group of the local store, under a key
 * made of a fixed prefix and the theme's number. Reading goes through one strict parser, so an
 * unusable entry looks the same as an absent one.
 */
#include "game/ThemeSettings.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "net/InfoUtils.h"

namespace {

std::string keyFor(const char* prefix, int gid) {
    return prefix + std::to_string(gid);
}

std::string stored(const char* prefix, int gid) {
    return InfoUtils::getInstance()->stringForKey(std::string(InfoUtils::kPlayerGroup),
                                                  keyFor(prefix, gid));
}

template <typename Number>
std::optional<Number> parse(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "12" gives 12, while "12x", an empty text or a value out of
    // range gives nothing.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<int> ThemeSettings::storedLines(int gid) {
    return parse<int>(stored(kLinesKey, gid));
}

std::optional<double> ThemeSettings::storedBet(int gid) {
    return parse<double>(stored(kBetKey, gid));
}

void ThemeSettings::store(int gid, int lineCount, float bet) {
    InfoUtils& info = *InfoUtils::getInstance();
    const std::string group(InfoUtils::kPlayerGroup);
    info.setStringForKey(group, keyFor(kLinesKey, gid), std::to_string(lineCount));
    info.setStringForKey(group, keyFor(kBetKey, gid), betText(bet));
}

std::string ThemeSettings::betText(float bet) {
    // Fits the longest finite float: a sign, 39 digits, the point, 6 decimals and the terminator
    // make 48.
    char text[48];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(bet));
    return text;
}

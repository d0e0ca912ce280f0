#pragma once

#include <cstdint>
#include <string>

namespace engine {

// What the game asks the device about itself: its language and how it writes dates. On the
// desktop both come from the POSIX locale variables of the environment. Main thread only.
class Device {
public:
    Device() = delete;

    // The device language as a lower-case ISO 639 code ("en", "zh", ...): taken from the first
    // set one of LC_ALL, LC_MESSAGES and LANG ("zh_CN.UTF-8" gives "zh"); "en" when none is set
    // or it names the C/POSIX locale.
    static std::string getLanguageCode();
    // Pins the language, as tests and a language switch of the command line do; "" returns to
    // the device's own.
    static void setLanguageCodeOverride(std::string languageCode);

    // The calendar date of a Unix time in the device's time zone, written as the device's locale
    // writes dates (LC_ALL, LC_TIME, LANG); ISO 8601 "YYYY-MM-DD" under the C/POSIX locale or
    // one that is not installed.
    static std::string formatLocalDate(std::int64_t unixSeconds);
};

}  // namespace engine

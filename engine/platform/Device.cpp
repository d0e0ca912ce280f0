/*
 * Derives the language and the date format from environment variables, read anew on each call. A
 * process-wide override goes before the environment for the language but has no influence on
 * dates. Both lookups start with LC_ALL and end with LANG, differing in the variable between them,
 * and both have a fixed fallback.
 */
#include "engine/platform/Device.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace engine {
namespace {

// Handed out by reference, so the setter assigns through it; the string is built on first use.
std::string& languageCodeOverride() {
    static std::string code;
    return code;
}

// The first of the environment variables that is set and not empty; "" when none is.
std::string firstSetVariable(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // A variable set to an empty text counts as unset, so the search goes on to the next name.
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

// "C.UTF-8" counts as well: it names an encoding but no language.
bool isPosixLocale(std::string_view name) {
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// The language part of a locale name such as "zh_CN.UTF-8@stroke", lower case.
std::string languageOf(std::string_view localeName) {
    // Without a separator the position is `npos` and the whole name is kept: "de" stays "de",
    // while "pt_BR" is cut to "pt".
    const std::size_t end = localeName.find_first_of("_.@-");
    std::string language(localeName.substr(0, end));
    for (char& letter : language) {
        // `tolower` is undefined for negative values, which a plain `char` may hold, hence the
        // cast.
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    return language;
}

std::string formatDate(const std::tm& date, const std::locale& locale, const char* format) {
    std::ostringstream text;
    text.imbue(locale);
    text << std::put_time(&date, format);
    return text.str();
}

}  // namespace

std::string Device::getLanguageCode() {
    if (!languageCodeOverride().empty()) {
        return languageCodeOverride();
    }
    const std::string localeName = firstSetVariable({"LC_ALL", "LC_MESSAGES", "LANG"});
    const std::string language = isPosixLocale(localeName) ? std::string() : languageOf(localeName);
    // A name that starts with a separator, such as ".UTF-8", leaves no language part and ends up
    // here as "en" too.
    return language.empty() ? "en" : language;
}

void Device::setLanguageCodeOverride(std::string languageCode) {
    languageCodeOverride() = std::move(languageCode);
}

std::string Device::formatLocalDate(std::int64_t unixSeconds) {
    const auto moment = static_cast<std::time_t>(unixSeconds);
    std::tm date{};
    // Null means that the year does not fit into `tm`; the caller then gets an empty text.
    if (::localtime_r(&moment, &date) == nullptr) {
        return {};
    }
    const std::string localeName = firstSetVariable({"LC_ALL", "LC_TIME", "LANG"});
    if (!isPosixLocale(localeName)) {
        try {
            // `std::locale` throws for a name the system does not know; "%x" is the locale's own
            // date form.
            return formatDate(date, std::locale(localeName.c_str()), "%x");
        } catch (const std::runtime_error&) {
            // Not installed on this machine: the ISO form below.
        }
    }
    return formatDate(date, std::locale::classic(), "%Y-%m-%d");
}

}  // namespace engine

/*
 * Turns stored numbers into operator-readable text, with times in UTC and amounts formatted by
 * Coins.
 */
#include "server/admin/AdminFormat.h"

#include <ctime>

#include "server/base/Coins.h"

namespace server {

std::string AdminFormat::time(std::int64_t unixSeconds) {
    if (unixSeconds == 0) {
        return "never";
    }
    const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    // A four-digit year gives 20 characters plus the terminator, well within the buffer.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::string AdminFormat::coins(std::int64_t micros) {
    return Coins::format(micros);
}

}  // namespace server

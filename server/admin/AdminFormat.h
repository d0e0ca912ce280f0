#pragma once

#include <cstdint>
#include <string>

namespace server {

// How operators' commands print times and amounts.
class AdminFormat {
public:
    // "2026-12-23T12:00:00Z", or "never" for 0.
    static std::string time(std::int64_t unixSeconds);
    // Millionths of a coin as coins, "12.5".
    static std::string coins(std::int64_t micros);
};

}  // namespace server

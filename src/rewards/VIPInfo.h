#pragma once

#include <cstdint>
#include <map>

// The server's state of one VIP type; a type the server did not list counts as never held.
struct VIPInfo {
    // Unix time until which the type is active.
    std::int64_t expiration = 0;
    // Unix time of the last daily VIP coin claim of the type.
    std::int64_t dailyreward = 0;

    bool operator==(const VIPInfo&) const = default;
};

// The answer of "loadVIP" by VIP type.
using VIPInfos = std::map<int, VIPInfo>;

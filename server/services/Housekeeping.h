#pragma once

#include <cstdint>

#include "server/store/Store.h"

namespace server {

class Logger;

// The periodic upkeep of the game's shared state, run by every server instance's maintenance
// thread (and safe to run on several at once): settles the tournament rounds that have ended
// even when no player asks, and drops notices and identity tokens nobody can use any more.
class Housekeeping {
public:
    // Notices are news for minutes; a day of them is kept for operators.
    static constexpr std::int64_t kNoticeRetentionSeconds = 24 * 3600;

    static void run(Store& store, std::int64_t now, Logger& logger);
};

}  // namespace server

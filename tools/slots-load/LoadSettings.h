#pragma once

#include <cstdint>
#include <string>

namespace tools {

// What one load run does: how many clients spin, for whom, on which theme, and for how long.
struct LoadSettings {
    // A server on loopback, "http://127.0.0.1:8480"; empty: an embedded server on a temporary
    // SQLite file.
    std::string server;
    int clients = 64;
    // Players each client spins for, in turn, so that no player repeats a request.
    int playersPerClient = 8;
    int theme = 1;
    // The run ends at whichever bound comes first.
    std::int64_t maxSpins = 300'000;
    double maxSeconds = 20;
    // I/O threads of the embedded server.
    int serverThreads = 96;
};

}  // namespace tools

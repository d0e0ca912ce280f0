#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "tools/slots-load/LoadSettings.h"

namespace tools {

// slots-load: many keep-alive clients spin against one game server on loopback (a running one,
// or one embedded on a temporary SQLite file) for a bounded count and time, and the spins per
// second and latency percentiles are printed.
class SlotsLoad {
public:
    static int run(int argc, char** argv);
    // One run; false, after telling err why, when it could not be made.
    static bool run(const LoadSettings& settings, std::ostream& out, std::ostream& err);

    // Host and port of a loopback "http://HOST:PORT" URL; nothing for any other URL.
    struct Endpoint {
        std::string host;
        int port = 0;
    };
    static std::optional<Endpoint> parseLoopbackUrl(const std::string& url);
};

}  // namespace tools

#pragma once

#include <ostream>

namespace tools {

// A burst of simultaneous connects: every socket starts its handshake at once, then each sends
// one request. Reports how long the slowest handshake took, how many took longer than the
// first SYN retransmission (one second: their SYN was dropped), and how many were answered.
class BurstProbe {
public:
    struct Settings {
        int port = 8480;
        int connections = 2000;
        // Source addresses the connections are spread over (127.0.x.y).
        int sources = 50;
    };

    static void run(const Settings& settings, std::ostream& out);
};

}  // namespace tools

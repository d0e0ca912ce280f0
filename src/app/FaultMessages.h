#pragma once

#include <string>
#include <vector>

// The message keys the game shows when an exchange with an endpoint fails, as each screen's
// rules say: what a failed or unreadable answer shows, and what an ok answer with a spoilt
// echo shows. Background endpoints (the handshake, polls) show nothing.
class FaultMessages {
public:
    FaultMessages() = delete;

    // The keys of which one must show after a failed exchange with `endpoint` (empty: nothing
    // shows); `spoiltEcho` for an answer whose "lt" or "uid" echo is wrong. Such an answer may
    // also show the failure's key: an endpoint without that echo answers a refusal instead.
    static std::vector<std::string> expected(const std::string& endpoint, bool spoiltEcho);
    // Every endpoint the game sends, in the order of the transport's table.
    static std::vector<std::string> endpoints();
};

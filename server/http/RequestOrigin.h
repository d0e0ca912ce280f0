#pragma once

#include <string_view>

namespace server {

// Where a request came from as the transport saw it: the connection's peer, and the
// X-Forwarded-For header ("" when absent), which counts only when the peer is a trusted proxy.
struct RequestOrigin {
    RequestOrigin(std::string_view peer, std::string_view forwarded = {})
        : peerAddress(peer), forwardedFor(forwarded) {}

    std::string_view peerAddress;
    std::string_view forwardedFor;
};

}  // namespace server

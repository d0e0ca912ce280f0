#pragma once

#include <cstdint>
#include <string>

#include "protocol/ParameterMap.h"

namespace server {

// One decoded request as the endpoint handlers see it: the envelope is opened and "lt" was
// found within the accepted window of the server clock.
struct Request {
    std::string endpoint;
    protocol::ParameterMap parameters;
    // The server clock when the request arrived; handlers and services use this one time.
    std::int64_t now = 0;
    // The client's "lt", echoed by the answers that change identity or credit coins.
    std::int64_t clientTime = 0;
    // The remote address of the connection the request came on, as WebRequest::peerAddress (a
    // proxy's, behind one; the limits use the client address ClientGate takes from it).
    std::string peerAddress;
    // Whether the client's address may still make a write that no player vouches for (a device
    // note, a new guest account); a handler that makes one says so on its answer.
    bool mayWriteAnonymously = true;
};

}  // namespace server

#pragma once

#include <string>

namespace engine {

// What came back from an HttpRequest, delivered on the main thread.
struct HttpResponse {
    // The exchange finished and the server answered with a 2xx status.
    bool succeeded = false;
    // 0 when no HTTP answer arrived (no connection, time-out).
    long statusCode = 0;
    std::string body;
    // Why the exchange failed, for logs and tools; empty on success.
    std::string errorMessage;
};

}  // namespace engine

#pragma once

#include <chrono>
#include <cstddef>

namespace server {

// What one client may cost the HTTP layer. Every bound is enforced before the bytes it guards
// are held, so that a hostile peer costs one socket and a few kilobytes, never a thread.
struct HttpLimits {
    // From the first byte of a request to its last body byte; slow senders are cut here.
    std::chrono::milliseconds requestDeadline{5000};
    // How long an open connection may wait, before its first request or between two.
    std::chrono::milliseconds idleTimeout{5000};
    // How long the peer may take to take an answer.
    std::chrono::milliseconds writeTimeout{10000};
    // The request line and every header line together.
    std::size_t maxHeaderBytes = 8 * 1024;
    std::size_t maxHeaderFields = 64;
    // Refused from Content-Length, before any of the body is read. Game bodies are a few KB.
    std::size_t maxBodyBytes = 64 * 1024;
    // Open connections one peer address may hold at once; more are closed on accept.
    int connectionsPerAddress = 128;
};

}  // namespace server

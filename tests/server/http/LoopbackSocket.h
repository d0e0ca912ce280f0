#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace server::testing {

// A raw TCP connection to a server on loopback, for writing requests byte by byte, badly or
// not at all, and for watching when the server closes. Every wait is bounded.
class LoopbackSocket {
public:
    // Connects to 127.0.0.1:port from `source` (any 127.x.y.z address works on Linux), giving
    // up after `connectLimit`.
    explicit LoopbackSocket(int port, const std::string& source = "127.0.0.1",
                            std::chrono::milliseconds connectLimit = std::chrono::seconds(5));
    ~LoopbackSocket();
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    bool connected() const { return connected_; }
    // False once the server has closed or reset the connection.
    bool send(std::string_view bytes);
    // Shuts down the sending side only; answers may still arrive.
    void shutdownWrite();
    // One answer: its head and, by Content-Length, its body; "" when none arrived in time.
    std::string readAnswer(std::chrono::milliseconds limit);
    // Whether the server closes (or resets) the connection within `limit`; bytes that arrive
    // meanwhile are read and dropped.
    bool closedWithin(std::chrono::milliseconds limit);

private:
    // Waits for bytes; false when none came in time. Sets closed_ when the peer ended.
    bool receive(std::string& into, std::chrono::steady_clock::time_point deadline);

    int socket_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

// An HTTP/1.1 request with the given extra header lines ("Name: value\r\n" each).
std::string httpRequest(std::string_view method, std::string_view target, std::string_view body,
                        std::string_view extraHeaders = "");

}  // namespace server::testing

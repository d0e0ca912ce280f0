#pragma once

#include <string>
#include <string_view>

namespace tools {

// A non-blocking TCP socket to a server on loopback, opened from a chosen 127.x.y.z address so
// that a probe can stand for many clients. Closes itself.
class ProbeSocket {
public:
    ProbeSocket() = default;
    ~ProbeSocket();
    ProbeSocket(ProbeSocket&& other) noexcept;
    ProbeSocket& operator=(ProbeSocket&& other) noexcept;

    // Starts connecting to 127.0.0.1:port from `source`; false when the socket cannot be made.
    bool open(const std::string& source, int port);
    void close();
    int descriptor() const { return socket_; }
    bool isOpen() const { return socket_ >= 0; }
    // Whether the connect that open() started has completed without error.
    bool connectSucceeded() const;
    // Sends what the socket takes now; the count of bytes sent, or -1 once the peer is gone.
    long sendSome(std::string_view bytes);
    // Reads what has arrived; false once the peer closed or reset the connection.
    bool receiveSome(std::string& into);

    // The `index`-th of `count` source addresses: 127.0.<n / 250>.<2 + n % 250>.
    static std::string sourceAddress(int index, int count);
    // Raises this process's open-file limit to its hard limit.
    static void raiseDescriptorLimit();

private:
    int socket_ = -1;
};

}  // namespace tools

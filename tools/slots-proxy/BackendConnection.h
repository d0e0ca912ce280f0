#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/beast/core.hpp>
#include <optional>
#include <string>

namespace tools {

// One game-server address behind the proxy.
struct ProxyBackend {
    std::string host;
    int port = 0;
};

// One keep-alive connection to a backend, used by one thread at a time. Each exchange runs on
// the connection's own I/O context under a deadline, so a backend that hangs costs the caller
// that deadline, never more.
class BackendConnection {
public:
    // Seconds a backend may take to answer before the exchange fails.
    static constexpr int kTimeoutSeconds = 10;

    struct Reply {
        int status = 0;
        std::string contentType;
        std::string body;
    };

    explicit BackendConnection(ProxyBackend backend);

    // Posts `body` to `target` with the X-Forwarded-For header `forwardedFor`; nothing when the
    // backend cannot be reached or does not answer in time (the connection is then closed and
    // opened anew by the next exchange).
    std::optional<Reply> post(const std::string& target, const std::string& body,
                              const std::string& forwardedFor);

private:
    bool connect();
    std::optional<Reply> exchange(const std::string& target, const std::string& body,
                                  const std::string& forwardedFor);
    // Runs the operation `start` begins to its end on the connection's context.
    template <typename Start>
    boost::beast::error_code complete(Start start);

    ProxyBackend backend_;
    boost::asio::io_context io_;
    boost::beast::tcp_stream stream_{io_};
    boost::beast::flat_buffer buffer_;
    bool connected_ = false;
};

}  // namespace tools

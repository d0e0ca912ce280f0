#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/base/Logger.h"
#include "server/http/HttpServer.h"
#include "tools/slots-proxy/BackendConnection.h"

namespace tools {

// A small HTTP proxy for running several slots-server instances as one: every POST goes to the
// next backend in turn over a keep-alive connection of the I/O thread, and the backend's answer
// goes back unchanged, with the client's address appended to X-Forwarded-For (which the
// instances believe only from the proxies they are told to trust). Its clients meet the game
// server's own event-driven HTTP layer and limits. The development identity provider is never
// passed on: behind the proxy every request would look local to it. For tests and load runs on
// loopback, not for production traffic.
class RoundRobinProxy {
public:
    RoundRobinProxy(std::vector<ProxyBackend> backends, int ioThreads);
    ~RoundRobinProxy();
    RoundRobinProxy(const RoundRobinProxy&) = delete;
    RoundRobinProxy& operator=(const RoundRobinProxy&) = delete;

    // Serves on host:port until stop(); port 0 takes a free one. The bound port, or nothing
    // when the address cannot be bound.
    std::optional<int> listen(const std::string& host, int port);
    void stop();

    static constexpr std::string_view kUnforwardedPrefix = "/dev-identity";

private:
    // The origin's X-Forwarded-For with its peer appended, as proxies write it.
    static std::string forwardedFor(const server::RequestOrigin& origin);
    // The next backend's reply to the request, or the one after it when that one fails.
    std::optional<BackendConnection::Reply> forward(const std::string& target,
                                                    const std::string& body,
                                                    const std::string& forwardedFor);

    std::vector<ProxyBackend> backends_;
    std::atomic<std::size_t> next_{0};
    server::Logger logger_{server::Logger::standardError(), server::Logger::Level::Warning};
    std::unique_ptr<server::HttpServer> server_;
};

}  // namespace tools

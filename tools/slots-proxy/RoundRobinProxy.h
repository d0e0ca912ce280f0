#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace httplib {
class Server;
}

namespace tools {

// One game-server address behind the proxy.
struct ProxyBackend {
    std::string host;
    int port = 0;
};

// A small HTTP proxy for running several slots-server instances as one: every POST goes to the
// next backend in turn over a keep-alive connection of the worker thread, and the backend's
// answer goes back unchanged, with the client's address appended to X-Forwarded-For (which the
// instances believe only from the proxies they are told to trust). The development identity
// provider is never passed on: behind the proxy every request would look local to it. For tests
// and load runs on loopback, not for production traffic.
class RoundRobinProxy {
public:
    RoundRobinProxy(std::vector<ProxyBackend> backends, int workerThreads);
    ~RoundRobinProxy();
    RoundRobinProxy(const RoundRobinProxy&) = delete;
    RoundRobinProxy& operator=(const RoundRobinProxy&) = delete;

    // Serves on host:port until stop(); false when the address cannot be bound.
    bool listen(const std::string& host, int port);
    // Binds host and a free port, which it returns (0 when it cannot); serve() then serves on it
    // until stop().
    int bindToFreePort(const std::string& host);
    bool serve();
    void stop();
    bool isRunning() const;

    static constexpr std::string_view kUnforwardedPrefix = "/dev-identity";

private:
    std::vector<ProxyBackend> backends_;
    std::atomic<std::size_t> next_{0};
    std::unique_ptr<httplib::Server> server_;
};

}  // namespace tools

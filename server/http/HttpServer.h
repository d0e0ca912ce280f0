#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace server {

class Logger;

// The HTTP transport on cpp-httplib: POST /slots/<endpoint>.do, a pool of worker threads,
// keep-alive connections and TCP_NODELAY. It hands every body to the request handler and sends
// back whatever text that returns; it knows nothing of the protocol.
class HttpServer {
public:
    using RequestHandler = std::function<std::string(
        std::string_view endpoint, std::string_view body, std::string_view remoteAddress)>;

    // Each keep-alive connection holds a worker while it is open, so the pool is sized for the
    // number of clients served at the same time, not for the number of cores.
    HttpServer(RequestHandler handler, int workerThreads, Logger& logger);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the listening socket; port 0 takes a free one. The bound port, or nothing.
    std::optional<int> bind(const std::string& host, int port);
    // Serves on a thread of its own until stop(); returns once the listener accepts.
    void start();
    // Stops accepting, lets the requests in flight finish and joins the threads. Idempotent.
    void stop();

private:
    void configure(int workerThreads);

    RequestHandler handler_;
    Logger& logger_;
    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
    std::atomic<bool> listenerEnded_ = false;
};

}  // namespace server

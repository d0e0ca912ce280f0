#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "server/http/RequestOrigin.h"
#include "server/http/WebRequest.h"
#include "server/http/WebResponse.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace server {

class Logger;

// The HTTP transport on cpp-httplib: POST /slots/<endpoint>.do, a pool of worker threads,
// keep-alive connections and TCP_NODELAY. It hands every body to the request handler and sends
// back whatever text that returns; it knows nothing of the protocol.
class HttpServer {
public:
    // The answer body, or nothing to cut the connection instead of answering.
    using RequestHandler = std::function<std::optional<std::string>(
        std::string_view endpoint, std::string_view body, const RequestOrigin& origin)>;
    // A plain route beside the protocol: pictures and the development identity provider.
    using WebHandler = std::function<WebResponse(const WebRequest&)>;

    // Each keep-alive connection holds a worker while it is open, so the pool is sized for the
    // number of clients served at the same time, not for the number of cores.
    HttpServer(RequestHandler handler, int workerThreads, Logger& logger);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Serves GET or POST requests whose whole path matches `pattern` (a regular expression whose
    // groups become the request's captures). Routes are added before start(); a handler that
    // throws answers 500.
    void addGet(const std::string& pattern, WebHandler handler);
    void addPost(const std::string& pattern, WebHandler handler);

    // Binds the listening socket; port 0 takes a free one. The bound port, or nothing.
    std::optional<int> bind(const std::string& host, int port);
    // Serves on a thread of its own until stop(); returns once the listener accepts.
    void start();
    // Stops accepting, lets the requests in flight finish and joins the threads. Idempotent.
    void stop();

private:
    void configure(int workerThreads);
    static void serveWeb(const WebHandler& handler, const httplib::Request& request,
                         httplib::Response& response);

    RequestHandler handler_;
    Logger& logger_;
    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
    std::atomic<bool> listenerEnded_ = false;
};

}  // namespace server

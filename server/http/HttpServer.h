#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/HttpLimits.h"
#include "server/http/RequestOrigin.h"
#include "server/http/WebRequest.h"
#include "server/http/WebResponse.h"

namespace server {

class HttpListener;
class Logger;

// The HTTP transport: POST /slots/<endpoint>.do and the plain routes beside it, served by an
// event-driven listener (Boost.Beast on Asio) under HttpLimits, with keep-alive connections and
// TCP_NODELAY. It hands every body to the request handler and sends back whatever text that
// returns; it knows nothing of the protocol.
class HttpServer {
public:
    // The answer (the protocol's is a 200 whose body is the sealed answer), or nothing to cut the
    // connection instead of answering. `origin` holds the connection's remote address
    // ("203.0.113.7", "2001:db8::1") and the X-Forwarded-For header.
    using RequestHandler = std::function<std::optional<WebResponse>(
        std::string_view endpoint, std::string_view body, const RequestOrigin& origin)>;
    // A plain route beside the protocol: pictures and the development identity provider.
    using WebHandler = std::function<WebResponse(const WebRequest&)>;

    // `ioThreads` run the connections and the handlers; a handler that waits for the store
    // holds its thread, so there are more of them than cores, while an idle or slow connection
    // holds none.
    HttpServer(RequestHandler handler, int ioThreads, Logger& logger, HttpLimits limits = {});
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
    // Serves on the I/O threads until stop().
    void start();
    // Stops accepting, lets the handlers running finish and closes every connection. Idempotent.
    void stop();

private:
    struct Route {
        std::string method;
        std::regex pattern;
        WebHandler handler;
    };

    std::optional<WebResponse> respond(std::string_view method, std::string_view target,
                                       WebRequest& request) const;
    static WebResponse serveWeb(const WebHandler& handler, const WebRequest& request);

    RequestHandler handler_;
    std::regex endpointPattern_;
    std::vector<Route> routes_;
    std::unique_ptr<HttpListener> listener_;
};

}  // namespace server

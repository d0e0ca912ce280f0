/*
 * Sorts each request the listener reads into the protocol handler, a plain route or a 404. The
 * listener calls respond() from its I/O threads, several at a time, and respond() reads routes_
 * without a lock, which is why routes must be complete before start().
 */
#include "server/http/HttpServer.h"

#include <exception>

#include "server/http/HttpListener.h"
#include "server/http/QueryString.h"

namespace server {
namespace {

// One to 40 ASCII letters: "/slots/spin.do" yields "spin", while a longer name or one with a digit
// falls through to the plain routes.
constexpr const char* kEndpointPattern = R"(/slots/([A-Za-z]{1,40})\.do)";

using PathMatch = std::match_results<std::string_view::const_iterator>;

}  // namespace

HttpServer::HttpServer(RequestHandler handler, int ioThreads, Logger& logger, HttpLimits limits)
    : handler_(std::move(handler)),
      endpointPattern_(kEndpointPattern),
      listener_(std::make_unique<HttpListener>(
          [this](std::string_view method, std::string_view target, WebRequest& request) {
              return respond(method, target, request);
          },
          limits, ioThreads, logger)) {}

// Joins the I/O threads before the members that respond() uses are destroyed.
HttpServer::~HttpServer() {
    stop();
}

void HttpServer::addGet(const std::string& pattern, WebHandler handler) {
    routes_.push_back(Route{"GET", std::regex(pattern), std::move(handler)});
}

void HttpServer::addPost(const std::string& pattern, WebHandler handler) {
    routes_.push_back(Route{"POST", std::regex(pattern), std::move(handler)});
}

std::optional<int> HttpServer::bind(const std::string& host, int port) {
    return listener_->bind(host, port);
}

void HttpServer::start() {
    listener_->start();
}

void HttpServer::stop() {
    listener_->stop();
}

std::optional<WebResponse> HttpServer::respond(std::string_view method, std::string_view target,
                                               WebRequest& request) const {
    // Without a '?' this is npos, and substr() then keeps the whole target as the path.
    const std::size_t question = target.find('?');
    const std::string_view path = target.substr(0, question);
    PathMatch match;
    // Tested before the routes, so no added POST route can take over an endpoint's path. The name
    // passed on is a view into `target`, valid only during the call.
    if (method == "POST" && std::regex_match(path.begin(), path.end(), match, endpointPattern_)) {
        return handler_(std::string_view(match[1].first, match[1].second), request.body,
                        RequestOrigin(request.peerAddress, request.forwardedFor));
    }
    for (const Route& route : routes_) {
        if (route.method != method ||
            !std::regex_match(path.begin(), path.end(), match, route.pattern)) {
            continue;
        }
        // Group 0 is the whole match. An optional group that took no part adds an empty string, so
        // later captures keep their positions.
        for (std::size_t group = 1; group < match.size(); ++group) {
            request.captures.push_back(match[group].str());
        }
        if (question != std::string_view::npos) {
            request.query = QueryString::parse(target.substr(question + 1));
        }
        return serveWeb(route.handler, request);
    }
    // Also the answer when a path is known but only for the other method.
    return WebResponse{404, "text/plain", "", {}};
}

// An exception that escaped from here would leave the I/O loop's run() and end the process.
WebResponse HttpServer::serveWeb(const WebHandler& handler, const WebRequest& request) {
    try {
        return handler(request);
    } catch (const std::exception&) {
        return WebResponse{500, "text/plain", "", {}};
    }
}

}  // namespace server

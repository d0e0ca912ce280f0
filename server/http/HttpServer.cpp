#include "server/http/HttpServer.h"

#include <chrono>
#include <exception>

#include <httplib.h>
#include <sys/socket.h>

#include "server/base/Logger.h"

namespace server {
namespace {

constexpr const char* kEndpointPattern = R"(/slots/([A-Za-z]{1,40})\.do)";
// Bodies up to this size are read and refused by the protocol layer with its own answer;
// larger ones are cut off by the transport.
constexpr std::size_t kMaxPayloadBytes = std::size_t{1024} * 1024;
constexpr std::size_t kKeepAliveRequests = 100000;
constexpr time_t kKeepAliveSeconds = 5;
constexpr time_t kReadTimeoutSeconds = 10;
constexpr time_t kWriteTimeoutSeconds = 10;

// The library's default sets SO_REUSEPORT, with which a second server on the same port starts
// without error and silently takes half of the connections. SO_REUSEADDR alone still lets a
// restarted server bind while old connections linger in TIME_WAIT.
void allowQuickRebind(int socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// The library always answers a routed request; a body provider that fails before its first
// byte makes it close the connection after the headers, so the peer never gets an answer.
void cutWithoutAnswer(httplib::Response& response) {
    response.set_content_provider(
        1, "text/plain", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
}

}  // namespace

HttpServer::HttpServer(RequestHandler handler, int workerThreads, Logger& logger)
    : handler_(std::move(handler)), logger_(logger), server_(std::make_unique<httplib::Server>()) {
    configure(workerThreads);
}

HttpServer::~HttpServer() {
    stop();
}

void HttpServer::configure(int workerThreads) {
    const auto threads = static_cast<std::size_t>(std::max(workerThreads, 1));
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // The installed library is compiled without TCP_NODELAY by default; without it every
    // keep-alive answer waits for the peer's delayed acknowledgement.
    server_->set_tcp_nodelay(true);
    server_->set_socket_options(allowQuickRebind);
    server_->set_keep_alive_max_count(kKeepAliveRequests);
    server_->set_keep_alive_timeout(kKeepAliveSeconds);
    server_->set_read_timeout(kReadTimeoutSeconds, 0);
    server_->set_write_timeout(kWriteTimeoutSeconds, 0);
    server_->set_payload_max_length(kMaxPayloadBytes);
    server_->Post(kEndpointPattern,
                  [this](const httplib::Request& request, httplib::Response& response) {
                      const std::string endpoint = request.matches[1];
                      const auto forwarded = request.get_header_value("X-Forwarded-For");
                      const RequestOrigin origin(request.remote_addr, forwarded);
                      auto answer = handler_(endpoint, request.body, origin);
                      if (answer) {
                          response.set_content(*answer, "text/plain");
                      } else {
                          cutWithoutAnswer(response);
                      }
                  });
}

void HttpServer::addGet(const std::string& pattern, WebHandler handler) {
    server_->Get(pattern, [handler = std::move(handler)](const httplib::Request& request,
                                                         httplib::Response& response) {
        serveWeb(handler, request, response);
    });
}

void HttpServer::addPost(const std::string& pattern, WebHandler handler) {
    server_->Post(pattern, [handler = std::move(handler)](const httplib::Request& request,
                                                          httplib::Response& response) {
        serveWeb(handler, request, response);
    });
}

void HttpServer::serveWeb(const WebHandler& handler, const httplib::Request& request,
                          httplib::Response& response) {
    WebRequest web;
    for (std::size_t group = 1; group < request.matches.size(); ++group) {
        web.captures.push_back(request.matches[group].str());
    }
    for (const auto& [name, value] : request.params) {
        web.query.emplace(name, value);
    }
    web.authorization = request.get_header_value("Authorization");
    web.body = request.body;
    web.peerAddress = request.remote_addr;
    web.forwardedFor = request.get_header_value("X-Forwarded-For");
    WebResponse answer{500, "text/plain", "", {}};
    try {
        answer = handler(web);
    } catch (const std::exception&) {
        answer = WebResponse{500, "text/plain", "", {}};
    }
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers) {
        response.set_header(name, value);
    }
    response.set_content(answer.body, answer.contentType);
}

std::optional<int> HttpServer::bind(const std::string& host, int port) {
    if (port == 0) {
        const int bound = server_->bind_to_any_port(host);
        return bound > 0 ? std::optional<int>(bound) : std::nullopt;
    }
    return server_->bind_to_port(host, port) ? std::optional<int>(port) : std::nullopt;
}

void HttpServer::start() {
    listenerEnded_ = false;
    listener_ = std::thread([this] {
        if (!server_->listen_after_bind()) {
            logger_.error("http_listener_failed");
        }
        listenerEnded_ = true;
    });
    // The library's stop() does nothing until its accept loop runs, so a stop() right after
    // start() would leave the listener blocked for good; start() returns once it runs.
    while (!server_->is_running() && !listenerEnded_) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

void HttpServer::stop() {
    server_->stop();
    if (listener_.joinable()) {
        listener_.join();
    }
}

}  // namespace server

#include "tools/slots-proxy/RoundRobinProxy.h"

namespace tools {
namespace {

// Every connection of the proxy comes from one address, the load clients' own.
constexpr int kConnectionsPerAddress = 100'000;
constexpr int kNotFound = 404;
constexpr int kBadGateway = 502;

server::HttpLimits proxyLimits() {
    server::HttpLimits limits;
    limits.connectionsPerAddress = kConnectionsPerAddress;
    return limits;
}

}  // namespace

RoundRobinProxy::RoundRobinProxy(std::vector<ProxyBackend> backends, int ioThreads)
    : backends_(std::move(backends)) {
    server_ = std::make_unique<server::HttpServer>(
        [this](std::string_view endpoint, std::string_view body,
               const server::RequestOrigin& origin) -> std::optional<server::WebResponse> {
            auto reply = forward("/slots/" + std::string(endpoint) + ".do", std::string(body),
                                 forwardedFor(origin));
            if (!reply) {
                return std::nullopt;
            }
            return server::WebResponse{
                reply->status, std::move(reply->contentType), std::move(reply->body), {}};
        },
        ioThreads, logger_, proxyLimits());
    server_->addPost("(/.*)", [this](const server::WebRequest& request) {
        const std::string& target = request.captures.at(0);
        if (target.starts_with(kUnforwardedPrefix)) {
            return server::WebResponse{kNotFound, "text/plain", "", {}};
        }
        auto reply = forward(target, request.body,
                             forwardedFor({request.peerAddress, request.forwardedFor}));
        if (!reply) {
            return server::WebResponse{kBadGateway, "text/plain", "", {}};
        }
        return server::WebResponse{
            reply->status, std::move(reply->contentType), std::move(reply->body), {}};
    });
}

RoundRobinProxy::~RoundRobinProxy() {
    stop();
}

std::string RoundRobinProxy::forwardedFor(const server::RequestOrigin& origin) {
    std::string forwarded(origin.forwardedFor);
    if (!forwarded.empty()) {
        forwarded += ", ";
    }
    return forwarded.append(origin.peerAddress);
}

std::optional<BackendConnection::Reply> RoundRobinProxy::forward(const std::string& target,
                                                                 const std::string& body,
                                                                 const std::string& forwardedFor) {
    // Each I/O thread keeps one keep-alive connection per backend.
    thread_local std::vector<std::unique_ptr<BackendConnection>> connections;
    if (connections.empty()) {
        for (const ProxyBackend& backend : backends_) {
            connections.push_back(std::make_unique<BackendConnection>(backend));
        }
    }
    const std::size_t first = next_.fetch_add(1);
    auto reply = connections[first % connections.size()]->post(target, body, forwardedFor);
    if (!reply) {
        // A keep-alive connection the backend had just closed, or a backend that is gone: the
        // next one gets the request. Sending a request twice is safe in this protocol, whose
        // server answers a repeated identical request with its first answer.
        reply = connections[(first + 1) % connections.size()]->post(target, body, forwardedFor);
    }
    return reply;
}

std::optional<int> RoundRobinProxy::listen(const std::string& host, int port) {
    const auto bound = server_->bind(host, port);
    if (bound) {
        server_->start();
    }
    return bound;
}

void RoundRobinProxy::stop() {
    server_->stop();
}

}  // namespace tools

#include "tools/slots-proxy/RoundRobinProxy.h"

#include <httplib.h>

namespace tools {
namespace {

// Seconds a backend may take to answer before the proxy answers 502.
constexpr int kBackendTimeoutSeconds = 10;
// cpp-httplib closes a keep-alive connection after 5 requests unless told otherwise; the load
// clients would then reconnect all the time.
constexpr std::size_t kKeepAliveRequests = 100000;
constexpr int kNotFound = 404;

// The client's X-Forwarded-For with the client's own address appended, as proxies write it.
std::string forwardedFor(const httplib::Request& request) {
    const std::string earlier = request.get_header_value("X-Forwarded-For");
    return earlier.empty() ? request.remote_addr : earlier + ", " + request.remote_addr;
}

}  // namespace

RoundRobinProxy::RoundRobinProxy(std::vector<ProxyBackend> backends, int workerThreads)
    : backends_(std::move(backends)), server_(std::make_unique<httplib::Server>()) {
    const auto threads = static_cast<std::size_t>(std::max(workerThreads, 1));
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_max_count(kKeepAliveRequests);
    server_->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        if (std::string_view(request.path).starts_with(kUnforwardedPrefix)) {
            response.status = kNotFound;
            return;
        }
        // Each worker thread keeps one keep-alive connection per backend.
        thread_local std::vector<std::unique_ptr<httplib::Client>> clients;
        if (clients.empty()) {
            for (const ProxyBackend& backend : backends_) {
                auto client = std::make_unique<httplib::Client>(backend.host, backend.port);
                client->set_keep_alive(true);
                client->set_tcp_nodelay(true);
                client->set_read_timeout(kBackendTimeoutSeconds, 0);
                clients.push_back(std::move(client));
            }
        }
        const std::string typeHeader = request.get_header_value("Content-Type");
        const std::string type = typeHeader.empty() ? "text/plain" : typeHeader;
        const httplib::Headers headers{{"X-Forwarded-For", forwardedFor(request)}};
        const std::size_t first = next_.fetch_add(1);
        auto answer =
            clients[first % clients.size()]->Post(request.path, headers, request.body, type);
        if (!answer) {
            // A keep-alive connection the backend had just closed, or a backend that is gone: the
            // next one gets the request. Sending a request twice is safe in this protocol, whose
            // server answers a repeated identical request with its first answer.
            answer = clients[(first + 1) % clients.size()]->Post(request.path, headers,
                                                                 request.body, type);
        }
        if (!answer) {
            response.status = 502;
            return;
        }
        response.status = answer->status;
        response.set_content(answer->body, answer->get_header_value("Content-Type"));
    });
}

RoundRobinProxy::~RoundRobinProxy() {
    stop();
}

bool RoundRobinProxy::listen(const std::string& host, int port) {
    return server_->listen(host, port);
}

int RoundRobinProxy::bindToFreePort(const std::string& host) {
    return std::max(server_->bind_to_any_port(host), 0);
}

bool RoundRobinProxy::serve() {
    return server_->listen_after_bind();
}

bool RoundRobinProxy::isRunning() const {
    return server_->is_running();
}

void RoundRobinProxy::stop() {
    server_->stop();
}

}  // namespace tools

#include "tools/slots-proxy/RoundRobinProxy.h"

#include <httplib.h>

namespace tools {
namespace {

// Seconds a backend may take to answer before the proxy answers 502.
constexpr int kBackendTimeoutSeconds = 10;

}  // namespace

RoundRobinProxy::RoundRobinProxy(std::vector<ProxyBackend> backends, int workerThreads)
    : backends_(std::move(backends)), server_(std::make_unique<httplib::Server>()) {
    const auto threads = static_cast<std::size_t>(std::max(workerThreads, 1));
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_->set_tcp_nodelay(true);
    server_->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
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
        httplib::Client& client = *clients[next_.fetch_add(1) % clients.size()];
        const std::string type = request.get_header_value("Content-Type");
        auto answer = client.Post(request.path, request.body, type.empty() ? "text/plain" : type);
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

void RoundRobinProxy::stop() {
    server_->stop();
}

}  // namespace tools

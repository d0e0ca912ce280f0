#include "tools/slots-proxy/BackendConnection.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>

namespace tools {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

}  // namespace

BackendConnection::BackendConnection(ProxyBackend backend) : backend_(std::move(backend)) {}

template <typename Start>
beast::error_code BackendConnection::complete(Start start) {
    beast::error_code result;
    start([&result](const beast::error_code& error, auto&&...) { result = error; });
    io_.restart();
    io_.run();
    return result;
}

bool BackendConnection::connect() {
    beast::error_code error;
    net::ip::tcp::resolver resolver(io_);
    const auto found = resolver.resolve(backend_.host, std::to_string(backend_.port), error);
    if (error) {
        return false;
    }
    stream_.expires_after(std::chrono::seconds(kTimeoutSeconds));
    error = complete([&](auto handler) { stream_.async_connect(found, std::move(handler)); });
    if (error) {
        stream_.close();
        return false;
    }
    stream_.socket().set_option(net::ip::tcp::no_delay(true), error);
    buffer_.clear();
    connected_ = true;
    return true;
}

std::optional<BackendConnection::Reply> BackendConnection::post(const std::string& target,
                                                                const std::string& body,
                                                                const std::string& forwardedFor) {
    if (!connected_ && !connect()) {
        return std::nullopt;
    }
    auto reply = exchange(target, body, forwardedFor);
    if (!reply) {
        stream_.close();
        connected_ = false;
    }
    return reply;
}

std::optional<BackendConnection::Reply> BackendConnection::exchange(
    const std::string& target, const std::string& body, const std::string& forwardedFor) {
    http::request<http::string_body> request{http::verb::post, target, 11};
    request.set(http::field::host, backend_.host);
    request.set(http::field::content_type, "text/plain");
    request.set("X-Forwarded-For", forwardedFor);
    request.keep_alive(true);
    request.body() = body;
    request.prepare_payload();
    stream_.expires_after(std::chrono::seconds(kTimeoutSeconds));
    if (complete([&](auto handler) { http::async_write(stream_, request, std::move(handler)); })) {
        return std::nullopt;
    }
    http::response<http::string_body> response;
    if (complete([&](auto handler) {
            http::async_read(stream_, buffer_, response, std::move(handler));
        })) {
        return std::nullopt;
    }
    if (!response.keep_alive()) {
        stream_.close();
        connected_ = false;
    }
    return Reply{static_cast<int>(response.result_int()),
                 std::string(response[http::field::content_type]), std::move(response.body())};
}

}  // namespace tools

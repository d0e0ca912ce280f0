#pragma once

#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/http/HttpLimits.h"
#include "server/http/WebRequest.h"
#include "server/http/WebResponse.h"

namespace server {

class ConnectionCounter;

// One accepted connection: reads requests one after another under the limits, hands each to
// the responder and writes its answer. Every step is asynchronous on the connection's strand,
// so a slow or silent peer holds a socket and a buffer, never an I/O thread.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    // The answer to a request (method, target with its query, and the request as far as the
    // transport knows it), or nothing to cut the connection without answering.
    using Responder = std::function<std::optional<WebResponse>(
        std::string_view method, std::string_view target, WebRequest& request)>;

    // The session owns one admission of `peerAddress` in `connections` and releases it when it
    // ends. The limits, responder and counter must outlive it.
    HttpSession(boost::asio::ip::tcp::socket socket, std::string peerAddress,
                const HttpLimits& limits, const Responder& responder,
                ConnectionCounter& connections);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    void start();

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
    using Response = boost::beast::http::response<boost::beast::http::string_body>;

    // Waits, up to the idle timeout, for the first byte of the next request.
    void awaitRequest();
    // The request deadline starts with its first byte and covers the headers and the body.
    void readHeader();
    void onHeader(const boost::beast::error_code& error);
    void readBody();
    void onBody(const boost::beast::error_code& error);
    // Why the headers alone refuse the request, or nothing when its body may be read.
    std::optional<boost::beast::http::status> refusalOf(const Parser& parser) const;
    void answer();
    void send(Response response);
    // Answers a request that is not read to its end, then closes: the unread rest of it is
    // drained for a moment, so that closing does not reset the answer away before it arrives.
    void refuse(boost::beast::http::status status);
    void failRead(const boost::beast::error_code& error);
    void drainThenClose();
    void drain();
    void close();

    boost::beast::tcp_stream stream_;
    const std::string peerAddress_;
    const HttpLimits& limits_;
    const Responder& responder_;
    ConnectionCounter& connections_;
    boost::beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    Response response_;
    bool closeAfterWrite_ = false;
    std::array<char, 4096> drained_{};
};

}  // namespace server

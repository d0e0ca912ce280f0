/*
 * Runs one connection as a chain of callbacks: wait for bytes, read the header, read the body,
 * answer, then wait again or close. Each pending operation holds a shared pointer to the session,
 * so the session lives while something is pending and is destroyed once a step starts nothing
 * further. A deadline set with expires_after() covers the steps after it until the next one is
 * set. The responder runs synchronously inside answer() and holds the I/O thread until it returns.
 */
#include "server/http/HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/write.hpp>

#include "server/http/ConnectionCounter.h"

namespace server {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

// The first read of a request takes what has arrived, up to this much.
constexpr std::size_t kFirstReadBytes = 4096;
// How long a refused peer's unread bytes are drained before the socket closes.
constexpr std::chrono::seconds kDrainTime{1};
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// Counts repeated names separately, as the container keeps one entry per field line.
std::size_t fieldCount(const http::fields& fields) {
    return static_cast<std::size_t>(std::distance(fields.begin(), fields.end()));
}

// A request the parser could not read, as against a peer that went away or fell silent.
bool isMalformed(const beast::error_code& error) {
    // The library's HTTP errors share one category, so any of them serves to obtain it. Timeouts
    // and socket errors belong to others and count as a lost peer.
    const auto& parseErrors = http::make_error_code(http::error::bad_method).category();
    // Both excluded codes mean that the peer closed, before a message or in the middle of one;
    // there is nobody left to send a 400 to.
    return error.category() == parseErrors && error != http::error::end_of_stream &&
           error != http::error::partial_message;
}

// Every X-Forwarded-For field in order, joined as one list: a proxy may add a field of its own
// after the client's instead of extending it, and the last entry is the one that counts.
std::string forwardedFor(const http::request<http::string_body>& request) {
    std::string joined;
    // Fields of equal name come in the order received: "a" followed by "b, c" gives "a, b, c".
    const auto [first, last] = request.equal_range("X-Forwarded-For");
    for (auto field = first; field != last; ++field) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += field->value();
    }
    return joined;
}

}  // namespace

HttpSession::HttpSession(net::ip::tcp::socket socket, std::string peerAddress,
                         const HttpLimits& limits, const Responder& responder,
                         ConnectionCounter& connections)
    : stream_(std::move(socket)),
      peerAddress_(std::move(peerAddress)),
      limits_(limits),
      responder_(responder),
      connections_(connections) {}

// Gives back the admission that the listener took, whichever way the connection ended.
HttpSession::~HttpSession() {
    connections_.release(peerAddress_);
}

// Called on the accepting thread; the dispatch moves the first step to the loop that owns the
// socket. This cannot happen in the constructor, where shared_from_this() does not work yet.
void HttpSession::start() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->awaitRequest(); });
}

void HttpSession::awaitRequest() {
    // The last read may have taken in the start of a pipelined request. Waiting for the socket
    // then could time out although the request is already here.
    if (buffer_.size() > 0) {
        readHeader();
        return;
    }
    stream_.expires_after(limits_.idleTimeout);
    stream_.async_read_some(
        buffer_.prepare(kFirstReadBytes),
        [self = shared_from_this()](const beast::error_code& error, std::size_t bytes) {
            if (error) {
                self->close();
                return;
            }
            self->buffer_.commit(bytes);
            self->readHeader();
        });
}

void HttpSession::readHeader() {
    // A parser serves a single message, so each request gets a new one, and the limits have to be
    // set again.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits_.maxHeaderBytes));
    parser_->body_limit(limits_.maxBodyBytes);
    // Set once for header, interim reply and body; readBody() does not renew it, so sending slowly
    // gains no time.
    stream_.expires_after(limits_.requestDeadline);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](const beast::error_code& error,
                                                        std::size_t) { self->onHeader(error); });
}

void HttpSession::onHeader(const beast::error_code& error) {
    if (error) {
        failRead(error);
        return;
    }
    // Checked before the 100 Continue, so a client that waits for it never sends a body that would
    // be refused.
    if (auto refusal = refusalOf(*parser_)) {
        refuse(*refusal);
        return;
    }
    const auto expect = parser_->get()[http::field::expect];
    if (!beast::iequals(expect, "100-continue")) {
        readBody();
        return;
    }
    net::async_write(stream_, net::buffer(kContinue.data(), kContinue.size()),
                     [self = shared_from_this()](const beast::error_code& written, std::size_t) {
                         if (written) {
                             self->close();
                             return;
                         }
                         self->readBody();
                     });
}

// With a limit of 64, the 65th field is refused. Transfer-Encoding is refused whatever its value,
// so a chunked body is never read.
std::optional<http::status> HttpSession::refusalOf(const Parser& parser) const {
    const auto& request = parser.get();
    if (fieldCount(request.base()) > limits_.maxHeaderFields) {
        return http::status::request_header_fields_too_large;
    }
    // The game's client sends plain bodies of a known length; anything else is not ours.
    if (request.find(http::field::transfer_encoding) != request.end()) {
        return http::status::length_required;
    }
    if (request.find(http::field::content_encoding) != request.end()) {
        return http::status::unsupported_media_type;
    }
    return std::nullopt;
}

void HttpSession::readBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](const beast::error_code& error, std::size_t) {
                         self->onBody(error);
                     });
}

void HttpSession::onBody(const beast::error_code& error) {
    if (error) {
        failRead(error);
        return;
    }
    answer();
}

// Serves both reads. A declared Content-Length above the limit already fails in the header read,
// so the 413 can come from there too.
void HttpSession::failRead(const beast::error_code& error) {
    if (error == http::error::header_limit) {
        refuse(http::status::request_header_fields_too_large);
    } else if (error == http::error::body_limit) {
        refuse(http::status::payload_too_large);
    } else if (isMalformed(error)) {
        refuse(http::status::bad_request);
    } else {
        close();
    }
}

void HttpSession::answer() {
    // Moves the message out of the parser. The method and target views given to the responder
    // point into `request`, which therefore has to stay alive through the call.
    auto request = parser_->release();
    parser_.reset();
    WebRequest web;
    web.peerAddress = peerAddress_;
    web.forwardedFor = forwardedFor(request);
    web.authorization = std::string(request[http::field::authorization]);
    web.body = std::move(request.body());
    auto answered = responder_(std::string_view(request.method_string()),
                               std::string_view(request.target()), web);
    if (!answered) {
        close();
        return;
    }
    Response response;
    response.result(static_cast<unsigned>(answered->status));
    response.version(request.version());
    if (!answered->contentType.empty()) {
        response.set(http::field::content_type, answered->contentType);
    }
    // set() replaces a field of the same name, so a Content-Type among these headers wins over
    // contentType.
    for (const auto& [name, value] : answered->headers) {
        response.set(name, value);
    }
    response.body() = std::move(answered->body);
    // Follows the request's version and Connection field: HTTP/1.1 stays open unless told to
    // close, HTTP/1.0 closes unless asked to stay.
    response.keep_alive(request.keep_alive());
    closeAfterWrite_ = !request.keep_alive();
    send(std::move(response));
}

void HttpSession::send(Response response) {
    // Sets Content-Length from the body, so it must come after the body is in place.
    response.prepare_payload();
    // The write refers to the response until it completes, so it is kept in a member and not in
    // this function's local.
    response_ = std::move(response);
    stream_.expires_after(limits_.writeTimeout);
    http::async_write(stream_, response_,
                      [self = shared_from_this()](const beast::error_code& error, std::size_t) {
                          if (error) {
                              self->close();
                          } else if (self->closeAfterWrite_) {
                              self->drainThenClose();
                          } else {
                              self->awaitRequest();
                          }
                      });
}

void HttpSession::refuse(http::status status) {
    Response response{status, 11};
    response.set(http::field::content_type, "text/plain");
    response.keep_alive(false);
    // Part of the request may be unread, and its bytes would be parsed as the next request if the
    // connection were kept.
    closeAfterWrite_ = true;
    parser_.reset();
    send(std::move(response));
}

void HttpSession::drainThenClose() {
    beast::error_code ignored;
    // Ends only the sending side: the peer sees the end of the answer while its own bytes can
    // still be taken in.
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kDrainTime);
    drain();
}

// Discards what arrives until the peer closes or an error occurs. The deadline is not renewed
// between reads, so a peer that keeps sending is cut after kDrainTime in total.
void HttpSession::drain() {
    stream_.async_read_some(
        net::buffer(drained_),
        [self = shared_from_this()](const beast::error_code& error, std::size_t) {
            if (error) {
                self->close();
            } else {
                self->drain();
            }
        });
}

// Closing the stream also cancels its pending operations. Errors are ignored, since the peer may
// have disconnected already.
void HttpSession::close() {
    beast::error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    stream_.close();
}

}  // namespace server

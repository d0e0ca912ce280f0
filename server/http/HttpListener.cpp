/*
 * Opens the listening socket, keeps one accept pending on its own loop and turns each admitted
 * connection into a session on one of the I/O loops. The order of calls is bind(), start(),
 * stop(); after stop() a null acceptLoop_ makes bind(), start() and a second stop() return at
 * once. Sessions keep references to limits_, responder_ and connections_, so stop() destroys the
 * loops, and the sessions in them, while those members still exist.
 */
#include "server/http/HttpListener.h"

#include <boost/asio/executor_work_guard.hpp>
#include <fstream>

#include <sys/socket.h>

#include "server/base/Logger.h"

namespace server {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;

// Out of descriptors, the listener pauses this long instead of spinning on accept.
constexpr std::chrono::milliseconds kAcceptRetryDelay{50};

}  // namespace

HttpListener::HttpListener(HttpSession::Responder responder, HttpLimits limits, int ioThreads,
                           Logger& logger)
    : responder_(std::move(responder)),
      limits_(limits),
      ioThreads_(std::max(ioThreads, 1)),
      logger_(logger),
      connections_(limits.connectionsPerAddress),
      acceptLoop_(std::make_unique<net::io_context>(1)) {
    // ioThreads_ is at least 1, even for an argument of 0 or less, because nextLoop() takes a
    // remainder by the number of loops.
    for (int index = 0; index < ioThreads_; ++index) {
        loops_.push_back(std::make_unique<net::io_context>(1));
    }
    acceptor_.emplace(*acceptLoop_);
    acceptRetry_.emplace(*acceptLoop_);
}

HttpListener::~HttpListener() {
    stop();
}

int HttpListener::systemBacklog() {
    std::ifstream file("/proc/sys/net/core/somaxconn");
    int backlog = 0;
    if (file >> backlog && backlog > 0) {
        return backlog;
    }
    // Reached when the file is absent, unreadable or holds no positive number.
    return SOMAXCONN;
}

std::optional<int> HttpListener::bind(const std::string& host, int port) {
    if (!acceptLoop_) {
        return std::nullopt;
    }
    boost::system::error_code error;
    tcp::resolver resolver(*acceptLoop_);
    const auto found = resolver.resolve(
        host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, error);
    if (error || found.empty()) {
        return std::nullopt;
    }
    // Only the first address the host resolves to is tried.
    const tcp::endpoint endpoint = found.begin()->endpoint();
    acceptor_->open(endpoint.protocol(), error);
    // SO_REUSEADDR lets a restarted server bind while old connections linger in TIME_WAIT;
    // SO_REUSEPORT is left off, with which a second server would silently share the port.
    if (!error) {
        acceptor_->set_option(tcp::acceptor::reuse_address(true), error);
    }
    if (!error) {
        acceptor_->bind(endpoint, error);
    }
    if (!error) {
        acceptor_->listen(systemBacklog(), error);
    }
    if (error) {
        boost::system::error_code ignored;
        acceptor_->close(ignored);
        return std::nullopt;
    }
    // Read back from the socket, since for port 0 the system has chosen the number.
    return acceptor_->local_endpoint().port();
}

void HttpListener::start() {
    if (!acceptLoop_) {
        return;
    }
    // Queued before the thread exists, so acceptLoop_ has work when run() begins. It needs no
    // guard: a pending accept or retry wait keeps it running.
    accept();
    threads_.reserve(loops_.size() + 1);
    // An idle loop would return from run() at once; the guard keeps it waiting for connections.
    for (auto& loop : loops_) {
        // The thread refers to the element inside loops_, so that vector must not change until
        // stop() has joined the threads.
        threads_.emplace_back([&loop] {
            const auto idle = net::make_work_guard(*loop);
            loop->run();
        });
    }
    threads_.emplace_back([this] { acceptLoop_->run(); });
}

void HttpListener::stop() {
    if (!acceptLoop_) {
        return;
    }
    acceptLoop_->stop();
    for (auto& loop : loops_) {
        loop->stop();
    }
    // Waits for handlers still running, so stop() must not be called from one of these threads: it
    // would join itself.
    for (std::thread& thread : threads_) {
        thread.join();
    }
    threads_.clear();
    // The timer and the acceptor use acceptLoop_ and go before it. The I/O loops go last, as an
    // accept still pending there holds a socket made for one of them.
    acceptRetry_.reset();
    acceptor_.reset();
    acceptLoop_.reset();
    loops_.clear();
}

// Needs no lock: start() calls it before the threads exist, afterwards only the accepting thread
// does. With three loops the order is 0, 1, 2, 0.
net::io_context& HttpListener::nextLoop() {
    net::io_context& loop = *loops_[nextLoop_];
    nextLoop_ = (nextLoop_ + 1) % loops_.size();
    return loop;
}

void HttpListener::accept() {
    acceptor_->async_accept(nextLoop(),
                            [this](const boost::system::error_code& error, tcp::socket socket) {
                                onAccept(error, std::move(socket));
                            });
}

void HttpListener::onAccept(const boost::system::error_code& error, tcp::socket socket) {
    if (error == net::error::operation_aborted || !acceptor_->is_open()) {
        return;
    }
    if (error) {
        logger_.warning("http_accept_failed", {{"error", error.message()}});
        acceptRetry_->expires_after(kAcceptRetryDelay);
        acceptRetry_->async_wait([this](const boost::system::error_code& waited) {
            if (!waited) {
                accept();
            }
        });
        return;
    }
    // Armed first, so that turning this connection away below does not end the accepting.
    accept();
    std::string address = peerAddressOf(socket);
    // An empty address is rejected before admit(), so no admission is taken for it. A refused
    // connection must not get a session, whose destructor would release an admission it never had.
    if (address.empty() || !connections_.admit(address)) {
        boost::system::error_code ignored;
        socket.close(ignored);
        return;
    }
    boost::system::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    std::make_shared<HttpSession>(std::move(socket), std::move(address), limits_, responder_,
                                  connections_)
        ->start();
}

std::string HttpListener::peerAddressOf(const tcp::socket& socket) {
    boost::system::error_code error;
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error) {
        return "";
    }
    const net::ip::address address = peer.address();
    // Gives an IPv4 peer the same counting key whether it came over an IPv4 or an IPv6 socket.
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6()).to_string();
    }
    return address.to_string();
}

}  // namespace server

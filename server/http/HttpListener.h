#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/http/ConnectionCounter.h"
#include "server/http/HttpLimits.h"
#include "server/http/HttpSession.h"

namespace server {

class Logger;

// The listening socket and the I/O threads: accepts connections with the system's largest
// backlog, turns away addresses beyond their share and starts a session for every other one.
// Each I/O thread runs an event loop of its own and the connections handed to it, in turn: a
// request is read, answered and the next one awaited on the thread that polled its socket, so a
// spin costs no hand-off between threads (one shared loop woke another thread for nearly every
// event, which took half the server's CPU under load). The listening socket has a thread of its
// own, so that a request that waits for the store never holds up an accept.
class HttpListener {
public:
    HttpListener(HttpSession::Responder responder, HttpLimits limits, int ioThreads,
                 Logger& logger);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds and listens; port 0 takes a free one. The bound port, or nothing.
    std::optional<int> bind(const std::string& host, int port);
    // Runs the accepting thread and the I/O threads; connections are accepted from now on.
    void start();
    // Stops the I/O threads once the handlers running on them return, and closes the listener
    // and every connection. Idempotent; the listener cannot start again.
    void stop();

    // The accept queue the kernel allows (net.core.somaxconn), else SOMAXCONN.
    static int systemBacklog();

private:
    void accept();
    void onAccept(const boost::system::error_code& error, boost::asio::ip::tcp::socket socket);
    // The peer's address as text, IPv4-mapped IPv6 addresses in their IPv4 form; "" when the
    // socket has no peer any more.
    static std::string peerAddressOf(const boost::asio::ip::tcp::socket& socket);
    // The I/O loop the next connection is handed to, round robin.
    boost::asio::io_context& nextLoop();

    const HttpSession::Responder responder_;
    const HttpLimits limits_;
    const int ioThreads_;
    Logger& logger_;
    ConnectionCounter connections_;
    // Destroyed by stop(), and with them every session their pending work still holds; the
    // sessions use the members above.
    std::unique_ptr<boost::asio::io_context> acceptLoop_;
    std::vector<std::unique_ptr<boost::asio::io_context>> loops_;
    std::size_t nextLoop_ = 0;
    std::optional<boost::asio::ip::tcp::acceptor> acceptor_;
    std::optional<boost::asio::steady_timer> acceptRetry_;
    std::vector<std::thread> threads_;
};

}  // namespace server

/*
 * Implements the test client on blocking POSIX sockets. The constructor binds the source address
 * and connects; readAnswer and closedWithin each turn their limit into one deadline and pass it to
 * receive, which polls for the time left before it reads and records the peer's end in closed_.
 * httpRequest only builds bytes and needs no socket.
 */
#include "LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server::testing {
namespace {

sockaddr_in loopbackAddress(const std::string& address, int port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &result.sin_addr);
    return result;
}

}  // namespace

LoopbackSocket::LoopbackSocket(int port, const std::string& source,
                               std::chrono::milliseconds connectLimit) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the kernel pick the local port; only the address is fixed.
    const sockaddr_in local = loopbackAddress(source, 0);
    const sockaddr_in remote = loopbackAddress("127.0.0.1", port);
    const int yes = 1;
    // Without this, small writes could be held back and merged, which would spoil byte-by-byte
    // sending.
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // Linux bounds a blocking connect by the send time-out.
    const timeval limit{static_cast<time_t>(connectLimit.count() / 1000),
                        static_cast<suseconds_t>(connectLimit.count() % 1000 * 1000)};
    // Must be set before connect to bound it. A limit of 900 ms becomes 0 s and 900000 us.
    setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    connected_ = socket_ >= 0 &&
                 ::bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 &&
                 ::connect(socket_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0;
}

LoopbackSocket::~LoopbackSocket() {
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

bool LoopbackSocket::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error result; otherwise
        // SIGPIPE could end the test process.
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        // The kernel may take only part of the bytes, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void LoopbackSocket::shutdownWrite() {
    ::shutdown(socket_, SHUT_WR);
}

bool LoopbackSocket::receive(std::string& into, std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd waited{socket_, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&waited, 1, static_cast<int>(left.count())) <= 0) {
        return false;
    }
    char chunk[4096];
    const ssize_t read = ::recv(socket_, chunk, sizeof chunk, 0);
    // Zero is an orderly close and a negative result an error such as a reset; both count as the
    // end. A time-out returned earlier and leaves closed_ unchanged.
    if (read <= 0) {
        closed_ = true;
        return false;
    }
    into.append(chunk, static_cast<std::size_t>(read));
    return true;
}

std::string LoopbackSocket::readAnswer(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string text;
    while (text.find("\r\n\r\n") == std::string::npos) {
        if (!receive(text, deadline)) {
            return "";
        }
    }
    const std::size_t headEnd = text.find("\r\n\r\n") + 4;
    std::size_t bodyBytes = 0;
    // The field counts only inside the head, so the same words in a body are ignored. Without it
    // the body is taken as empty, as for 100 Continue.
    if (const std::size_t length = text.find("Content-Length: ");
        length != std::string::npos && length < headEnd) {
        bodyBytes = std::stoul(text.substr(length + 16));
    }
    while (text.size() < headEnd + bodyBytes) {
        if (!receive(text, deadline)) {
            return "";
        }
    }
    // Bytes received past this answer are dropped with the local text, so requests should be sent
    // one at a time.
    return text.substr(0, headEnd + bodyBytes);
}

bool LoopbackSocket::closedWithin(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string dropped;
    // Arriving data does not extend the deadline, and an end already seen by readAnswer gives true
    // at once.
    while (!closed_ && receive(dropped, deadline)) {
        dropped.clear();
    }
    return closed_;
}

std::string httpRequest(std::string_view method, std::string_view target, std::string_view body,
                        std::string_view extraHeaders) {
    std::string request;
    request.append(method).append(" ").append(target).append(" HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    request.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
    // The second line break ends the head, so each extra header must bring its own.
    request.append(extraHeaders).append("\r\n").append(body);
    return request;
}

}  // namespace server::testing

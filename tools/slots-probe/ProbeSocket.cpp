#include "tools/slots-probe/ProbeSocket.h"

#include <cerrno>
#include <utility>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tools {
namespace {

sockaddr_in addressOf(const std::string& host, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    return address;
}

}  // namespace

ProbeSocket::~ProbeSocket() {
    close();
}

ProbeSocket::ProbeSocket(ProbeSocket&& other) noexcept
    : socket_(std::exchange(other.socket_, -1)) {}

ProbeSocket& ProbeSocket::operator=(ProbeSocket&& other) noexcept {
    if (this != &other) {
        close();
        socket_ = std::exchange(other.socket_, -1);
    }
    return *this;
}

bool ProbeSocket::open(const std::string& source, int port) {
    close();
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (socket_ < 0) {
        return false;
    }
    const int yes = 1;
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    const sockaddr_in local = addressOf(source, 0);
    const sockaddr_in remote = addressOf("127.0.0.1", port);
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        (::connect(socket_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0 &&
         errno != EINPROGRESS)) {
        close();
        return false;
    }
    return true;
}

void ProbeSocket::close() {
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
}

bool ProbeSocket::connectSucceeded() const {
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

long ProbeSocket::sendSome(std::string_view bytes) {
    const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent >= 0) {
        return static_cast<long>(sent);
    }
    // A connect still under way takes nothing yet; only a peer that is gone ends the socket.
    return errno == EPIPE || errno == ECONNRESET || errno == ECONNREFUSED ? -1 : 0;
}

bool ProbeSocket::receiveSome(std::string& into) {
    char chunk[16384];
    const ssize_t read = ::recv(socket_, chunk, sizeof chunk, 0);
    if (read > 0) {
        into.append(chunk, static_cast<std::size_t>(read));
        return true;
    }
    return read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

std::string ProbeSocket::sourceAddress(int index, int count) {
    const int slot = index % count;
    return "127.0." + std::to_string(slot / 250) + "." + std::to_string(2 + slot % 250);
}

void ProbeSocket::raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace tools

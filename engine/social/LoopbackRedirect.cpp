/*
 * Waits on a loopback port for the browser to bring back the sign-in answer. open prepares the
 * listener, a random state and a cancel pipe; start moves the browser process into a worker thread
 * that polls all of them together with the accepted connections. Each complete request head goes
 * to answer, which either replies and lets the wait go on or yields the outcome that ends it. The
 * completion runs on the worker thread, at most once, and not at all when the destructor's cancel
 * byte ends the wait.
 */
#include "engine/social/LoopbackRedirect.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine {
namespace {

using Fields = std::map<std::string, std::string, std::less<>>;

// 32 random bytes become a state of 64 hex characters.
constexpr std::size_t kStateBytes = 32;
// Checked after each read of up to 2048 bytes, so a head can reach 10240 bytes before its
// connection is dropped.
constexpr std::size_t kMaxHeadBytes = 8192;
constexpr std::size_t kMaxConnections = 8;
constexpr std::string_view kHeadEnd = "\r\n\r\n";

std::optional<std::string> entropyHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked for, so the loop continues behind those already
    // filled. An error gives no text at all rather than a shorter one.
    while (filled < bytes) {
        const ssize_t read = getrandom(buffer.data() + filled, bytes - filled, 0);
        if (read <= 0) {
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(read);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : buffer) {
        // The high half comes first: byte 0xA7 becomes "a7".
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0Fu];
    }
    return text;
}

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    // -1 lies outside the digit values 0 to 15, so callers can test for a bad digit with >= 0.
    return -1;
}

// "%XX" escapes and "+" for a blank; a malformed escape stays as it is.
std::string percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Both digits must lie inside the text before they are read, so a trailing "%4" is copied
        // as it is. "%2F" gives 2 * 16 + 15 = 47, which is "/".
        const bool escape = text[index] == '%' && index + 2 < text.size() &&
                            hexValue(text[index + 1]) >= 0 && hexValue(text[index + 2]) >= 0;
        if (escape) {
            decoded +=
                static_cast<char>(hexValue(text[index + 1]) * 16 + hexValue(text[index + 2]));
            // Skips the two digits; the loop's own step passes the percent sign.
            index += 2;
        } else {
            decoded += text[index] == '+' ? ' ' : text[index];
        }
    }
    return decoded;
}

// Splits on "&" and "=" before decoding, so an escaped "%26" or "%3D" inside a value does not cut
// it. "a=1&b" gives a the value "1" and b an empty one.
Fields queryFields(std::string_view query) {
    Fields fields;
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        const std::size_t equals = pair.find('=');
        // try_emplace keeps the first value when a name is repeated.
        fields.try_emplace(percentDecoded(pair.substr(0, equals)),
                           equals == std::string_view::npos
                               ? std::string()
                               : percentDecoded(pair.substr(equals + 1)));
    }
    return fields;
}

// A missing field and an empty one look the same to the caller.
std::string field(const Fields& fields, std::string_view name) {
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

void reply(int connection, int status, std::string_view reason, std::string_view message) {
    const std::string body =
        "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Sign-in</title></head><body style=\"font-family:sans-serif;"
        "text-align:center;margin-top:20vh\"><p>" +
        std::string(message) + "</p></body></html>";
    // Content-Length counts the bytes of the body, which tells the browser where the page ends.
    const std::string response = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
                                 "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                 std::to_string(body.size()) +
                                 "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
    std::size_t sent = 0;
    while (sent < response.size()) {
        const ssize_t written =
            ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(written);
    }
}

LoopbackRedirect::Outcome failure(std::string message) {
    return {false, "", "", std::move(message)};
}

}  // namespace

struct LoopbackRedirect::Connection {
    int descriptor = -1;
    std::string head;
};

std::unique_ptr<LoopbackRedirect> LoopbackRedirect::open() {
    const auto state = entropyHex(kStateBytes);
    // Non-blocking, so that a connection which vanishes between poll and accept4 gives an error
    // instead of stalling the worker.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (!state || listener < 0) {
        if (listener >= 0) {
            close(listener);
        }
        return nullptr;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below writes the chosen one back into
    // address.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    std::array<int, 2> cancel{-1, -1};
    // The pipe is created last, so whichever step fails, the listener is the one descriptor left
    // to close.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener, SOMAXCONN) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe2(cancel.data(), O_CLOEXEC) != 0) {
        close(listener);
        return nullptr;
    }
    return std::unique_ptr<LoopbackRedirect>(
        new LoopbackRedirect(listener, ntohs(address.sin_port), *state, cancel[0], cancel[1]));
}

LoopbackRedirect::LoopbackRedirect(int listener, int port, std::string state, int cancelRead,
                                   int cancelWrite)
    : listener_(listener),
      port_(port),
      state_(std::move(state)),
      cancelRead_(cancelRead),
      cancelWrite_(cancelWrite) {}

LoopbackRedirect::~LoopbackRedirect() {
    // The byte wakes the worker's poll, which then ends without an outcome. The join comes before
    // the closes because the worker still polls these descriptors. If the worker has already
    // finished, the byte stays unread and the join returns at once.
    if (worker_.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = write(cancelWrite_, &stop, 1);
        worker_.join();
    }
    close(cancelRead_);
    close(cancelWrite_);
    close(listener_);
}

std::string LoopbackRedirect::redirectUri() const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(kCallbackPath);
}

void LoopbackRedirect::start(BrowserProcess browser, bool browserExitEnds,
                             std::chrono::milliseconds timeLimit, Completion completion) {
    // The browser moves into the thread's closure, so it lives as long as the wait. The closure is
    // mutable because waiting may reap the browser and the outcome is moved out.
    worker_ = std::thread([this, browser = std::move(browser), browserExitEnds, timeLimit,
                           completion = std::move(completion)]() mutable {
        std::optional<Outcome> outcome = waitForRedirect(browser, browserExitEnds, timeLimit);
        if (outcome) {
            completion(std::move(*outcome));
        }
    });
}

std::optional<LoopbackRedirect::Outcome> LoopbackRedirect::waitForRedirect(
    BrowserProcess& browser, bool browserExitEnds, std::chrono::milliseconds timeLimit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeLimit;
    std::vector<Connection> connections;
    const auto closeAll = [&connections] {
        for (const Connection& connection : connections) {
            close(connection.descriptor);
        }
    };
    while (true) {
        // The remaining time is taken afresh on each round, so traffic cannot extend the limit:
        // with five minutes allowed, a request after one minute leaves four for the next poll.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            closeAll();
            return failure("the sign-in timed out");
        }
        // The order is fixed: 0 is cancel, 1 the listener, 2 the browser, and connection i sits at
        // i + 3. Once the browser is reaped its descriptor is -1, which poll ignores.
        std::vector<pollfd> watched{{cancelRead_, POLLIN, 0},
                                    {listener_, POLLIN, 0},
                                    {browser.exitDescriptor(), POLLIN, 0}};
        for (const Connection& connection : connections) {
            watched.push_back({connection.descriptor, POLLIN, 0});
        }
        if (poll(watched.data(), watched.size(), static_cast<int>(left.count())) < 0) {
            continue;
        }
        // Cancel is looked at first, so it wins over a request or an exit that arrived in the same
        // round.
        if (watched[0].revents != 0) {
            closeAll();
            return std::nullopt;
        }
        if (watched[2].revents != 0) {
            const std::optional<int> status = browser.reap();
            // A launcher such as xdg-open may exit with 0 once it has handed the URL over, so that
            // exit alone does not end the wait. Another status does, and so does any exit when the
            // command lives as long as the browser.
            if (status && (browserExitEnds || *status != 0)) {
                closeAll();
                return failure(browserExitEnds ? "the browser was closed before signing in"
                                               : "the browser could not open the sign-in page");
            }
        }
        if (watched[1].revents != 0 && connections.size() < kMaxConnections) {
            const int accepted = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted >= 0) {
                connections.push_back({accepted, ""});
            }
        }
        // Goes from the last to the first, so erasing one entry does not shift those still to be
        // visited. A connection accepted in this round has no entry in watched yet and waits for
        // the next poll.
        for (std::size_t index = connections.size(); index-- > 0;) {
            if (watched.size() <= index + 3 || watched[index + 3].revents == 0) {
                continue;
            }
            Connection& connection = connections[index];
            std::array<char, 2048> buffer{};
            const ssize_t received = recv(connection.descriptor, buffer.data(), buffer.size(), 0);
            if (received > 0) {
                connection.head.append(buffer.data(), static_cast<std::size_t>(received));
            }
            // A head may arrive in several pieces, so the end marker is searched for in everything
            // collected so far.
            const bool complete = connection.head.find(kHeadEnd) != std::string::npos;
            std::optional<Outcome> outcome =
                complete ? answer(connection.descriptor, connection.head) : std::nullopt;
            // Closed on hang-up, error, an answered request or an oversized head; otherwise the
            // connection stays for more data. Erasing it here also keeps closeAll from closing the
            // same descriptor twice.
            if (received <= 0 || complete || connection.head.size() > kMaxHeadBytes) {
                close(connection.descriptor);
                connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(index));
            }
            if (outcome) {
                closeAll();
                return outcome;
            }
        }
    }
}

std::optional<LoopbackRedirect::Outcome> LoopbackRedirect::answer(int connection,
                                                                  const std::string& head) const {
    const std::string_view line = std::string_view(head).substr(0, head.find("\r\n"));
    // In "GET /x?a=1 HTTP/1.1" the first space is at 3, so the target runs from 4 to the space at
    // 10. Without a space, find gives npos and adding 1 wraps to 0, which the test below takes as
    // no target.
    const std::size_t targetStart = line.find(' ') + 1;
    const std::size_t targetEnd = line.find(' ', targetStart);
    const std::string_view target = targetStart == 0 || targetEnd == std::string_view::npos
                                        ? std::string_view()
                                        : line.substr(targetStart, targetEnd - targetStart);
    const std::size_t query = target.find('?');
    // Other requests, such as one for a page icon, get a 404 and no outcome, so the wait goes on.
    if (!line.starts_with("GET ") || target.substr(0, query) != kCallbackPath) {
        reply(connection, 404, "Not Found", "Nothing here.");
        return std::nullopt;
    }
    const Fields fields = queryFields(query == std::string_view::npos ? std::string_view()
                                                                      : target.substr(query + 1));
    // The state ties the answer to this login, so it is compared before the account fields are
    // used. A missing state compares as empty, and a mismatch ends the wait with a failure.
    if (field(fields, "state") != state_) {
        reply(connection, 400, "Bad Request",
              "This answer does not belong to the sign-in the game started. Start again from "
              "the game.");
        return failure("the sign-in answer did not carry this login's state");
    }
    Outcome outcome{true, field(fields, "user_id"), field(fields, "access_token"), ""};
    // An answer with the right state but without a user id or token counts as a refusal and also
    // ends the wait.
    if (outcome.userId.empty() || outcome.accessToken.empty()) {
        reply(connection, 400, "Bad Request",
              "The sign-in did not complete. Start again from the game.");
        return failure("the sign-in was refused");
    }
    reply(connection, 200, "OK",
          "You are signed in. You can close this window and return to the game.");
    return outcome;
}

}  // namespace engine

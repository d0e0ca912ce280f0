/*
 * Opens many connections in one go, sends the same request on each, and reports how many were
 * established and answered and how slow the slowest handshake was. A single thread drives all
 * sockets: run opens them and calls advance repeatedly, which polls and moves each attempt from
 * connecting to sending to reading. The loop ends when every attempt is done or the time limit
 * passes, and the figures are then counted from the attempts.
 */
#include "tools/slots-probe/BurstProbe.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <poll.h>

#include "tools/slots-probe/ProbeSocket.h"

namespace tools {
namespace {

using Clock = std::chrono::steady_clock;

// Content-Length has to match the body, the 5 bytes of "hello".
constexpr std::string_view kRequest =
    "POST /slots/handshake.do HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n\r\nhello";
// One second is TCP's usual first retransmission timeout, so a handshake at least this long is
// counted as one that needed a resend.
constexpr std::chrono::milliseconds kRetransmission{1000};
constexpr std::chrono::seconds kGiveUp{15};

// The state of one connection. handshake stays negative until the connection stands, and done is
// set on failure as well as on success, so results are read from handshake and answer instead.
struct Attempt {
    ProbeSocket socket;
    Clock::time_point started;
    std::chrono::microseconds handshake{-1};
    std::size_t sent = 0;
    std::string answer;
    bool done = false;
};

// The end of the headers is enough; the body is not awaited and the status code is not looked at.
bool answered(const Attempt& attempt) {
    return attempt.answer.starts_with("HTTP/1.1 ") &&
           attempt.answer.find("\r\n\r\n") != std::string::npos;
}

// Moves every attempt along: handshake done, request sent, answer read. False when nothing is
// left to wait for.
bool advance(std::vector<Attempt>& attempts, std::vector<pollfd>& waits) {
    std::size_t waiting = 0;
    for (std::size_t index = 0; index < attempts.size(); ++index) {
        const Attempt& attempt = attempts[index];
        const bool connecting = attempt.handshake.count() < 0;
        // A pending connect signals its completion as writability, so POLLOUT serves both
        // connecting and sending; reading starts once the whole request is out.
        const short events = connecting || attempt.sent < kRequest.size() ? POLLOUT : POLLIN;
        // poll ignores a negative descriptor and reports no events for it, so finished attempts
        // keep their slot and both vectors share one index.
        waits[index] = pollfd{attempt.done ? -1 : attempt.socket.descriptor(), events, 0};
        waiting += attempt.done ? 0 : 1;
    }
    if (waiting == 0) {
        return false;
    }
    ::poll(waits.data(), waits.size(), 50);
    // Taken once per round, so the work on earlier attempts does not add to the handshake times of
    // later ones.
    const auto now = Clock::now();
    for (std::size_t index = 0; index < attempts.size(); ++index) {
        Attempt& attempt = attempts[index];
        const short events = waits[index].revents;
        if (attempt.done || events == 0) {
            continue;
        }
        if (attempt.handshake.count() < 0) {
            if (!attempt.socket.connectSucceeded()) {
                attempt.done = true;
                continue;
            }
            attempt.handshake =
                std::chrono::duration_cast<std::chrono::microseconds>(now - attempt.started);
        }
        if (attempt.sent < kRequest.size()) {
            const long sent = attempt.socket.sendSome(kRequest.substr(attempt.sent));
            attempt.done = sent < 0;
            // A partial send continues from this offset in a later round. The max keeps a negative
            // result from wrapping round in the unsigned sum.
            attempt.sent += static_cast<std::size_t>(std::max(sent, 0L));
        } else if (!attempt.socket.receiveSome(attempt.answer) || answered(attempt)) {
            attempt.done = true;
        }
    }
    return true;
}

}  // namespace

void BurstProbe::run(const Settings& settings, std::ostream& out) {
    // Each attempt needs a descriptor of its own, so this comes before the first open.
    ProbeSocket::raiseDescriptorLimit();
    std::vector<Attempt> attempts(static_cast<std::size_t>(settings.connections));
    int unopened = 0;
    for (std::size_t index = 0; index < attempts.size(); ++index) {
        attempts[index].started = Clock::now();
        if (!attempts[index].socket.open(
                ProbeSocket::sourceAddress(static_cast<int>(index), settings.sources),
                settings.port)) {
            attempts[index].done = true;
            ++unopened;
        }
    }
    std::vector<pollfd> waits(attempts.size());
    const auto giveUp = Clock::now() + kGiveUp;
    // The work is done in the condition; each poll waits at most 50 ms, so the time limit is
    // looked at regularly.
    while (Clock::now() < giveUp && advance(attempts, waits)) {
    }
    int established = 0;
    int retransmitted = 0;
    int served = 0;
    std::chrono::microseconds slowest{0};
    for (const Attempt& attempt : attempts) {
        // Attempts that never connected still have -1 here and are left out of the slowest time.
        if (attempt.handshake.count() >= 0) {
            ++established;
            slowest = std::max(slowest, attempt.handshake);
            retransmitted += attempt.handshake >= kRetransmission ? 1 : 0;
        }
        served += answered(attempt) ? 1 : 0;
    }
    out << "burst connections=" << settings.connections << " sources=" << settings.sources
        << " unopened=" << unopened << " established=" << established
        << " slowest_handshake_ms=" << static_cast<double>(slowest.count()) / 1000.0
        << " handshakes_over_1s=" << retransmitted << " answered=" << served << '\n';
}

}  // namespace tools

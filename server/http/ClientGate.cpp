/*
 * Decides whose budget a request counts against and keeps three separate budgets per address. A
 * caller first turns the request's origin into an address, then passes that same address to the
 * other methods. Requests are checked and charged in one step, while guesses and anonymous writes
 * are asked about first and charged by a separate call once the outcome is known.
 */
#include "server/http/ClientGate.h"

#include <algorithm>
#include <chrono>

namespace server {
namespace {

constexpr double kSecondsPerMinute = 60;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// The per-minute limits are divided by 60 because the clock passed to the limiters counts seconds,
// while the burst stays twice the per-minute figure: 30 guesses a minute become 0.5 a second with
// bursts of 60.
ClientGate::ClientGate(ClientLimits limits)
    : trustedProxies_(std::move(limits.trustedProxies)),
      requests_(limits.requestsPerSecond, 2 * limits.requestsPerSecond),
      guesses_(limits.guessesPerMinute / kSecondsPerMinute, 2 * limits.guessesPerMinute),
      anonymousWrites_(limits.anonymousWritesPerMinute / kSecondsPerMinute,
                       2 * limits.anonymousWritesPerMinute) {}

std::string ClientGate::clientAddress(const RequestOrigin& origin) const {
    const bool trusted = std::find(trustedProxies_.begin(), trustedProxies_.end(),
                                   origin.peerAddress) != trustedProxies_.end();
    if (!trusted) {
        return std::string(origin.peerAddress);
    }
    // Entries before the last were written by the client or by proxies nobody vouches for.
    const std::string_view forwarded = origin.forwardedFor;
    // A header "a, b" yields "b"; an empty last entry, as in "a, ", falls back to the peer.
    const auto comma = forwarded.rfind(',');
    const std::string_view last =
        trimmed(comma == std::string_view::npos ? forwarded : forwarded.substr(comma + 1));
    return std::string(last.empty() ? origin.peerAddress : last);
}

bool ClientGate::admitRequest(std::string_view address) {
    return requests_.admit(address, monotonicSeconds());
}

bool ClientGate::mayGuess(std::string_view address) {
    return guesses_.wouldAdmit(address, monotonicSeconds());
}

void ClientGate::noteGuess(std::string_view address) {
    guesses_.admit(address, monotonicSeconds());
}

bool ClientGate::mayWriteAnonymously(std::string_view address) {
    return anonymousWrites_.wouldAdmit(address, monotonicSeconds());
}

void ClientGate::noteAnonymousWrite(std::string_view address) {
    anonymousWrites_.admit(address, monotonicSeconds());
}

double ClientGate::monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace server

/*
 * Parses the listening address and decides whether a set of settings may run a server. problem()
 * checks the values in turn and returns the first complaint as text, ending with faultProblem(),
 * which is separate so that the fault rules can also be checked alone when they change. The checks
 * alter nothing, and setListen() assigns host and port together after the whole text has been
 * accepted.
 */
#include "server/app/GameServerSettings.h"

#include <charconv>
#include <set>

#include "server/base/NetworkAddress.h"

namespace server {
namespace {

constexpr std::size_t kMaxPassLength = 32;

}  // namespace

bool GameServerSettings::setListen(std::string_view listen) {
    // The last colon separates the port, since an IPv6 host contains colons itself: "[::1]:8480"
    // splits into "[::1]" and "8480".
    const std::size_t colon = listen.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    std::string_view hostPart = listen.substr(0, colon);
    if (hostPart.starts_with('[') && hostPart.ends_with(']')) {
        hostPart = hostPart.substr(1, hostPart.size() - 2);
    } else if (hostPart.find(':') != std::string_view::npos) {
        // Without brackets "::1:8480" would be ambiguous, so a bare host containing a colon is
        // refused.
        return false;
    }
    const std::string_view portPart = listen.substr(colon + 1);
    int parsedPort = -1;
    const auto [end, error] =
        std::from_chars(portPart.data(), portPart.data() + portPart.size(), parsedPort);
    // Comparing end rejects trailing text such as "80a". from_chars accepts a minus sign, so the
    // lower bound is tested as well, and "[]:80" fails on its empty host.
    if (hostPart.empty() || portPart.empty() || error != std::errc() ||
        end != portPart.data() + portPart.size() || parsedPort < 0 || parsedPort > 65535) {
        return false;
    }
    host = std::string(hostPart);
    port = parsedPort;
    return true;
}

bool GameServerSettings::listensOnLoopback() const {
    // Numeric addresses only: a name such as "127.example.com" may resolve anywhere.
    return NetworkAddress::isLoopback(host);
}

std::optional<std::string> GameServerSettings::problem() const {
    if (cipherPass.empty() || cipherPass.size() > kMaxPassLength) {
        return "the cipher pass must have 1 to 32 characters";
    }
    if (workerThreads < 1 || readConnections < 1) {
        return "worker threads and read connections must be at least 1";
    }
    if (connectionsPerAddress < 1) {
        return "each address must be allowed at least one connection";
    }
    if (port < 0 || port > 65535) {
        return "the port must lie between 0 and 65535";
    }
    // The trailing slash is refused because paths are appended to this URL; an empty value passes,
    // as the listening address then takes its place.
    const bool webUrl = publicUrl.starts_with("http://") || publicUrl.starts_with("https://");
    if (!publicUrl.empty() && (!webUrl || publicUrl.ends_with('/'))) {
        return "the public URL must be http:// or https:// and a host, without a trailing slash";
    }
    return faultProblem();
}

std::optional<std::string> GameServerSettings::faultProblem() const {
    std::set<std::string_view> endpoints;
    for (const FaultRule& rule : faults) {
        if (auto reason = rule.problem()) {
            return "the fault " + rule.text() + ": " + *reason;
        }
        // insert() reports false for a name already present, so each endpoint has at most one
        // rule. The views point into the rules' own strings, which outlive this set.
        if (!endpoints.insert(rule.endpoint).second) {
            return "more than one fault for the endpoint " + rule.endpoint;
        }
    }
    // Tested apart from the rules, so forced spins on a reachable host are refused even when the
    // fault list is empty.
    if (forcedSpins && !allowFaultsOnNetwork && !listensOnLoopback()) {
        return "forced spins are refused on " + host +
               ", which other machines can reach, unless --allow-faults-on-network is given";
    }
    if (!faults.empty() && !allowFaultsOnNetwork && !listensOnLoopback()) {
        return "fault injection is refused on " + host +
               ", which other machines can reach, unless --allow-faults-on-network is given";
    }
    return std::nullopt;
}

}  // namespace server

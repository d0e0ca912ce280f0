#pragma once

#include <string>
#include <vector>

namespace server {

// What one client address may do at one instance; 0 leaves a limit off (the default of
// embedded servers and tests). Each limit allows bursts of twice its rate.
struct ClientLimits {
    // Requests of every route, per second.
    double requestsPerSecond = 0;
    // Guesses per minute: requests that named an unknown player, gift and invitation codes
    // that named nothing. An address out of guesses may not name a player until it has more.
    double guessesPerMinute = 0;
    // Writes per minute that no player vouches for: devices noted by a handshake, new guest
    // accounts, access tokens of the development identity provider.
    double anonymousWritesPerMinute = 0;
    // Peers whose X-Forwarded-For names the client (the proxies in front of this instance).
    std::vector<std::string> trustedProxies;
};

}  // namespace server

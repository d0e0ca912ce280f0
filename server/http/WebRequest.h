#pragma once

#include <map>
#include <string>
#include <vector>

namespace server {

// A plain HTTP request outside the game protocol (pictures, the identity provider), as its
// route sees it.
struct WebRequest {
    // The groups of the route's path pattern, in order; an unmatched optional group is "".
    std::vector<std::string> captures;
    // The query string's parameters, decoded; the first value of a repeated name.
    std::map<std::string, std::string, std::less<>> query;
    // The Authorization header, "" when absent.
    std::string authorization;
    std::string body;
    // The connection's remote address ("203.0.113.7", "2001:db8::1"; IPv4-mapped IPv6 addresses
    // in their IPv4 form), and the X-Forwarded-For header ("" when absent).
    std::string peerAddress;
    std::string forwardedFor;
};

}  // namespace server

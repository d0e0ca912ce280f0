#pragma once

#include <string_view>

namespace server {

// What a numeric host address (or "localhost") names: this machine, or a network that only
// machines nearby can reach. Names other than "localhost" are not resolved: they say nothing.
class NetworkAddress {
public:
    // 127.0.0.0/8, ::1, an IPv4-mapped loopback and "localhost".
    static bool isLoopback(std::string_view host);
    // Loopback, private (10/8, 172.16/12, 192.168/16, 100.64/10, fc00::/7), link-local
    // (169.254/16, fe80::/10), unspecified (0.0.0.0, ::) and "localhost" with its subdomains.
    // IPv4 in the shortened or single-number forms the C library accepts ("127.1") counts too.
    static bool isInternal(std::string_view host);
};

}  // namespace server

#include "server/base/NetworkAddress.h"

#include <cstdint>
#include <optional>
#include <string>

#include <arpa/inet.h>

namespace server {
namespace {

bool isLocalhostName(std::string_view host) {
    return host == "localhost" || host.ends_with(".localhost");
}

// inet_aton also reads "127.1", "0x7f.1" and "2130706433", which URL hosts may use.
std::optional<std::uint32_t> ipv4(const std::string& host) {
    in_addr address{};
    if (inet_aton(host.c_str(), &address) == 0) {
        return std::nullopt;
    }
    // Host byte order puts the first octet in the top bits, which the prefix shifts rely on.
    return ntohl(address.s_addr);
}

std::optional<in6_addr> ipv6(const std::string& host) {
    in6_addr address{};
    if (inet_pton(AF_INET6, host.c_str(), &address) != 1) {
        return std::nullopt;
    }
    return address;
}

bool isInternalIpv4(std::uint32_t address) {
    const auto within = [address](std::uint32_t network, int bits) {
        return (address >> (32 - bits)) == (network >> (32 - bits));
    };
    return within(0x7f000000, 8) || within(0x0a000000, 8) || within(0xac100000, 12) ||
           within(0xc0a80000, 16) || within(0xa9fe0000, 16) || within(0x64400000, 10) ||
           within(0x00000000, 8);
}

std::optional<std::uint32_t> mappedIpv4(const in6_addr& address) {
    if (!IN6_IS_ADDR_V4MAPPED(&address)) {
        return std::nullopt;
    }
    const std::uint8_t* bytes = address.s6_addr;
    return (std::uint32_t{bytes[12]} << 24) | (std::uint32_t{bytes[13]} << 16) |
           (std::uint32_t{bytes[14]} << 8) | std::uint32_t{bytes[15]};
}

}  // namespace

bool NetworkAddress::isLoopback(std::string_view host) {
    const std::string text(host);
    if (const auto address = ipv6(text)) {
        const auto mapped = mappedIpv4(*address);
        return IN6_IS_ADDR_LOOPBACK(&*address) || (mapped && (*mapped >> 24) == 127);
    }
    in_addr dotted{};
    // inet_pton takes only four decimal parts, so "127.1" is not loopback here although isInternal
    // accepts it.
    if (inet_pton(AF_INET, text.c_str(), &dotted) == 1) {
        return (ntohl(dotted.s_addr) >> 24) == 127;
    }
    return host == "localhost";
}

bool NetworkAddress::isInternal(std::string_view host) {
    const std::string text(host);
    if (const auto address = ipv6(text)) {
        if (const auto mapped = mappedIpv4(*address)) {
            return isInternalIpv4(*mapped);
        }
        const std::uint8_t first = address->s6_addr[0];
        const std::uint8_t second = address->s6_addr[1];
        // The mask 0xfe lets both fc and fd through; 0xc0 keeps the top two bits of the second
        // byte, so fe80 to febf match.
        return IN6_IS_ADDR_LOOPBACK(&*address) || IN6_IS_ADDR_UNSPECIFIED(&*address) ||
               (first & 0xfe) == 0xfc || (first == 0xfe && (second & 0xc0) == 0x80);
    }
    if (const auto address = ipv4(text)) {
        return isInternalIpv4(*address);
    }
    return isLocalhostName(host);
}

}  // namespace server

/*
 * Decides whether a picture URL may be passed on, in steps that each rely on the ones before:
 * unsafe characters are refused first, then the server's own URLs are let through, and what
 * remains needs an http(s) scheme and a host that is not internal.
 */
#include "server/services/session/PictureUrlPolicy.h"

#include <algorithm>
#include <cctype>

#include "server/base/NetworkAddress.h"

namespace server {
namespace {

constexpr std::string_view kUnsafeCharacters = "\"'<>\\`{}|^";

bool isUnsafe(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters.
    return byte <= 0x20 || byte == 0x7F || kUnsafeCharacters.find(c) != std::string_view::npos;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

bool PictureUrlPolicy::accepts(std::string_view url) const {
    if (url.empty()) {
        return true;
    }
    if (std::any_of(url.begin(), url.end(), isUnsafe)) {
        return false;
    }
    if (!ownUrl_.empty() && url.starts_with(ownUrl_ + "/")) {
        return true;
    }
    const std::string lower = lowerCase(url);
    const std::size_t schemeEnd = lower.starts_with("https://")  ? 8
                                  : lower.starts_with("http://") ? 7
                                                                 : 0;
    if (schemeEnd == 0) {
        return false;
    }
    const std::string_view rest = std::string_view(lower).substr(schemeEnd);
    // Without a path, query or fragment the search gives npos, and substr takes the whole rest.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // A user name before the host only serves to make one host look like another.
    if (authority.find('@') != std::string_view::npos) {
        return false;
    }
    const std::string_view host = hostOf(authority);
    return !host.empty() && !NetworkAddress::isInternal(host);
}

std::string_view PictureUrlPolicy::hostOf(std::string_view authority) {
    // An IPv6 host has colons of its own, so "[::1]:8080" is cut at the bracket and gives "::1";
    // without a closing bracket the host is empty, which accepts refuses.
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        return close == std::string_view::npos ? std::string_view()
                                               : authority.substr(1, close - 1);
    }
    std::string_view host = authority.substr(0, authority.find(':'));
    // "localhost." and "10.0.0.1." name the same hosts as without the dot.
    while (host.ends_with('.')) {
        host.remove_suffix(1);
    }
    return host;
}

}  // namespace server

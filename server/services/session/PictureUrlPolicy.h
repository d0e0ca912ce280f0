#pragma once

#include <string>
#include <string_view>

namespace server {

// Which picture URLs a player may bring: the server sends them to every other player's client,
// which fetches them. A URL into the players' own networks (loopback, private, link-local hosts
// such as a cloud's 169.254.169.254) or one that could break out of where it is written
// (spaces, quotes, angle brackets, backslashes) is refused.
class PictureUrlPolicy {
public:
    // `ownUrl` is the scheme and host this server is reached at: its own portraits are
    // accepted wherever it runs, loopback included.
    explicit PictureUrlPolicy(std::string ownUrl) : ownUrl_(std::move(ownUrl)) {}

    // "" (no picture), or http(s):// with a public or named host and nothing unsafe in it.
    bool accepts(std::string_view url) const;

private:
    static std::string_view hostOf(std::string_view authority);

    std::string ownUrl_;
};

}  // namespace server

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// The picture URLs the server hands out: a player's own picture when they signed in with one,
// otherwise a portrait this server draws (AvatarPainter) under /avatars/<seed>[-<initials>].png.
class AvatarLinks {
public:
    // The path of a drawn portrait: a seed of lower-case letters and digits, then optionally a
    // dash and one or two initials.
    static constexpr std::string_view kPathPattern =
        R"(/avatars/([a-z0-9]{1,40})(?:-([A-Z0-9]{1,2}))?\.png)";

    // `publicUrl` is the scheme and host the players reach this server at, without a trailing
    // slash.
    explicit AvatarLinks(std::string publicUrl) : publicUrl_(std::move(publicUrl)) {}

    std::string forPlayer(std::int64_t playerId, std::string_view nickname,
                          std::string_view pictureUrl) const;
    // The portrait of an account of the development identity provider.
    std::string forIdentity(std::string_view userId, std::string_view name) const;

    // The first letter or digit (A-Z, 0-9) of each of the first words that have one, upper
    // case, at most two; names without any (such as Chinese ones) have no initials.
    static std::string initialsOf(std::string_view name);

private:
    std::string portrait(std::string_view seed, std::string_view name) const;

    std::string publicUrl_;
};

}  // namespace server

/*
 * Chooses between a player's own picture and the URL of a drawn portrait. Portrait links all come
 * from portrait(), which puts the seed and the initials of the name into the path, so the picture
 * can be drawn from the URL alone.
 */
#include "server/services/avatars/AvatarLinks.h"

namespace server {
namespace {

constexpr std::size_t kMaxInitials = 2;

bool isAsciiAlphanumeric(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9');
}

char upper(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A')
                                                : character;
}

}  // namespace

std::string AvatarLinks::forPlayer(std::int64_t playerId, std::string_view nickname,
                                   std::string_view pictureUrl) const {
    if (!pictureUrl.empty()) {
        return std::string(pictureUrl);
    }
    // The prefix keeps players and identities apart: player 42 gives the seed p42, identity 42
    // gives d42.
    return portrait("p" + std::to_string(playerId), nickname);
}

std::string AvatarLinks::forIdentity(std::string_view userId, std::string_view name) const {
    return portrait("d" + std::string(userId), name);
}

// Scans byte by byte; the bytes of non-ASCII UTF-8 letters match no range and are skipped within
// their word. "(bob) smith 3rd" gives BS, as the scan stops at the second initial.
std::string AvatarLinks::initialsOf(std::string_view name) {
    std::string initials;
    bool inWord = false;
    bool wordHasInitial = false;
    for (const char character : name) {
        if (character == ' ' || character == '\t') {
            inWord = false;
            continue;
        }
        if (!inWord) {
            inWord = true;
            wordHasInitial = false;
        }
        if (!wordHasInitial && isAsciiAlphanumeric(character)) {
            initials += upper(character);
            wordHasInitial = true;
            if (initials.size() == kMaxInitials) {
                break;
            }
        }
    }
    return initials;
}

std::string AvatarLinks::portrait(std::string_view seed, std::string_view name) const {
    const std::string initials = initialsOf(name);
    std::string url = publicUrl_ + "/avatars/" + std::string(seed);
    // kPathPattern wants at least one character after the dash, so without initials the dash is
    // left out too.
    if (!initials.empty()) {
        url += "-" + initials;
    }
    return url + ".png";
}

}  // namespace server

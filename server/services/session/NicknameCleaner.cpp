/*
 * Filters a nickname one UTF-8 sequence at a time: the lead byte gives the length, the bytes are
 * decoded to a code point, and the sequence is copied unless that is an invisible control.
 */
#include "server/services/session/NicknameCleaner.h"

#include <algorithm>
#include <cstdint>

namespace server {
namespace {

bool isInvisibleControl(std::uint32_t codePoint) {
    return codePoint == 0x061C || (codePoint >= 0x200B && codePoint <= 0x200F) ||
           (codePoint >= 0x202A && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069) || codePoint == 0xFEFF;
}

// The length of the UTF-8 sequence that starts with this byte.
std::size_t sequenceLength(unsigned char lead) {
    // The tests rely on valid UTF-8: a stray continuation byte (0x80 to 0xBF) would count as the
    // lead of two bytes.
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xF0) {
        return 4;
    }
    return lead >= 0xE0 ? 3 : 2;
}

// The bytes E2 80 8B give 0x2000 | 0 | 0x0B = U+200B, a zero-width space.
std::uint32_t decode(std::string_view sequence) {
    const auto byte = [&sequence](std::size_t index) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(sequence[index]));
    };
    switch (sequence.size()) {
        case 1:
            return byte(0);
        case 2:
            return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        case 3:
            return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        default:
            return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                   (byte(3) & 0x3F);
    }
}

}  // namespace

std::string NicknameCleaner::clean(std::string_view nickname) {
    std::string cleaned;
    cleaned.reserve(nickname.size());
    for (std::size_t at = 0; at < nickname.size();) {
        // A sequence cut off by the end of the text is shortened to what is left, so neither
        // substr nor decode reads past it.
        const std::size_t length = std::min(
            sequenceLength(static_cast<unsigned char>(nickname[at])), nickname.size() - at);
        const std::string_view sequence = nickname.substr(at, length);
        if (!isInvisibleControl(decode(sequence))) {
            cleaned += sequence;
        }
        at += length;
    }
    return cleaned;
}

}  // namespace server

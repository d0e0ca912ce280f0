/*
 * Decodes one code point per call and moves the caller's position past it. Malformed input gives
 * U+FFFD and moves by one byte, so a loop over the text still reaches its end. The position must
 * lie inside the text on entry.
 */
#include "engine/text/Utf8.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct SequenceStart {
    std::size_t length;
    char32_t bits;     // the payload bits of the lead byte
    char32_t minimum;  // smaller values are overlong encodings
};

// The sequence a lead byte starts; length 0 for a byte that starts none.
SequenceStart sequenceStart(unsigned char lead) {
    // 0xC0 and 0xC1 are left out because they could only start overlong forms.
    if (lead >= 0xC2u && lead <= 0xDFu) {
        return {2, lead & 0x1Fu, 0x80};
    }
    if (lead >= 0xE0u && lead <= 0xEFu) {
        return {3, lead & 0x0Fu, 0x800};
    }
    if (lead >= 0xF0u && lead <= 0xF4u) {
        return {4, lead & 0x07u, 0x10000};
    }
    return {0, 0, 0};
}

}  // namespace

char32_t decodeUtf8(std::string_view text, std::size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80u) {
        ++position;
        return lead;
    }
    const SequenceStart start = sequenceStart(lead);
    if (start.length == 0 || position + start.length > text.size()) {
        ++position;
        return kReplacement;
    }
    char32_t codePoint = start.bits;
    for (std::size_t index = 1; index < start.length; ++index) {
        const auto byte = static_cast<unsigned char>(text[position + index]);
        if ((byte & 0xC0u) != 0x80u) {
            ++position;
            return kReplacement;
        }
        // Each continuation byte adds six bits: C3 A9 gives 3 * 64 + 41 = 233, U+00E9.
        codePoint = (codePoint << 6) | (byte & 0x3Fu);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90 80
    // 80 to 0x110000.
    if (codePoint < start.minimum || codePoint > 0x10FFFF || surrogate) {
        ++position;
        return kReplacement;
    }
    position += start.length;
    return codePoint;
}

}  // namespace engine

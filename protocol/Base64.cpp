#include "protocol/Base64.h"

#include <array>
#include <cstdint>

namespace protocol {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';

// Six-bit value of each character; kInvalid keeps bits above 24 set after any shift of a quad,
// so one comparison detects a bad character anywhere in it.
constexpr std::uint32_t kInvalid = 0xFFFFFFFF;
constexpr std::uint32_t kQuadLimit = 0xFFFFFF;

constexpr std::array<std::uint32_t, 256> makeDecodeTable() {
    std::array<std::uint32_t, 256> table{};
    table.fill(kInvalid);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint32_t>(i);
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kDecodeTable = makeDecodeTable();

std::uint32_t valueOf(char c) {
    return kDecodeTable[static_cast<unsigned char>(c)];
}

// Bytes as unsigned values; reading through a local pointer also keeps the compiler from
// reloading the string's buffer after every character written.
const unsigned char* bytesOf(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

}  // namespace

std::string Base64::encode(std::string_view bytes) {
    std::string text((bytes.size() + 2) / 3 * 4, kPad);
    char* out = text.data();
    const unsigned char* in = bytesOf(bytes);
    const unsigned char* const end = in + bytes.size();
    for (; end - in >= 3; in += 3) {
        const std::uint32_t triple = (std::uint32_t{in[0]} << 16) | (in[1] << 8) | in[2];
        *out++ = kAlphabet[triple >> 18];
        *out++ = kAlphabet[(triple >> 12) & 0x3F];
        *out++ = kAlphabet[(triple >> 6) & 0x3F];
        *out++ = kAlphabet[triple & 0x3F];
    }
    if (in != end) {
        const bool two = end - in == 2;
        const std::uint32_t triple = (std::uint32_t{in[0]} << 16) | (two ? in[1] << 8 : 0);
        *out++ = kAlphabet[triple >> 18];
        *out++ = kAlphabet[(triple >> 12) & 0x3F];
        if (two) {
            *out = kAlphabet[(triple >> 6) & 0x3F];
        }
    }
    return text;
}

std::optional<std::string> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == kPad) {
        ++padding;
    }
    std::string bytes(text.size() / 4 * 3 - padding, '\0');
    char* out = bytes.data();
    const char* in = text.data();
    const char* const fullQuadsEnd = in + text.size() - (padding > 0 ? 4 : 0);
    for (; in != fullQuadsEnd; in += 4) {
        const std::uint32_t quad = (valueOf(in[0]) << 18) | (valueOf(in[1]) << 12) |
                                   (valueOf(in[2]) << 6) | valueOf(in[3]);
        if (quad > kQuadLimit) {
            return std::nullopt;
        }
        *out++ = static_cast<char>(quad >> 16);
        *out++ = static_cast<char>((quad >> 8) & 0xFF);
        *out++ = static_cast<char>(quad & 0xFF);
    }
    if (padding > 0) {
        // The padding stands for zero bits; the quad's other characters must still be valid.
        const std::uint32_t quad = (valueOf(in[0]) << 18) | (valueOf(in[1]) << 12) |
                                   (padding == 1 ? valueOf(in[2]) << 6 : 0);
        if (quad > kQuadLimit) {
            return std::nullopt;
        }
        *out++ = static_cast<char>(quad >> 16);
        if (padding == 1) {
            *out = static_cast<char>((quad >> 8) & 0xFF);
        }
    }
    return bytes;
}

}  // namespace protocol

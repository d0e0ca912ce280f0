/*
 * Feeds the parts in order into one MD5 context, so only their joined bytes matter and not where
 * they are split; the single-text overload goes the same way as a list of one.
 */
#include "protocol/Md5.h"

#include <array>

#include <mbedtls/md5.h>

namespace protocol {

std::string Md5::hexDigest(std::string_view bytes) {
    return hexDigest({bytes});
}

std::string Md5::hexDigest(std::initializer_list<std::string_view> parts) {
    mbedtls_md5_context context;
    mbedtls_md5_init(&context);
    mbedtls_md5_starts_ret(&context);
    for (std::string_view part : parts) {
        mbedtls_md5_update_ret(&context, reinterpret_cast<const unsigned char*>(part.data()),
                               part.size());
    }
    std::array<unsigned char, 16> digest{};
    mbedtls_md5_finish_ret(&context, digest.data());
    mbedtls_md5_free(&context);

    static constexpr std::string_view kHexDigits = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (unsigned char byte : digest) {
        // High half first, with leading zeros kept: byte 0x0A becomes "0a", so 16 bytes always
        // give 32 digits.
        hex.push_back(kHexDigits[byte >> 4]);
        hex.push_back(kHexDigits[byte & 0x0F]);
    }
    return hex;
}

}  // namespace protocol

/*
 * Hashes the bytes in one mbedTLS call, then spells out the digest.
 */
#include "server/base/Sha256.h"

#include <array>

#include <mbedtls/sha256.h>

namespace server {

std::string Sha256::hexDigest(std::string_view bytes) {
    std::array<unsigned char, 32> digest{};
    // The final 0 selects SHA-256; 1 would select SHA-224.
    mbedtls_sha256_ret(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                       digest.data(), 0);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (unsigned char byte : digest) {
        // High half first: 0xa3 gives "a3".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

}  // namespace server

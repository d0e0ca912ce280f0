#include "protocol/Base64.h"

#include <mbedtls/base64.h>

namespace protocol {

namespace {

bool isAlphabetCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string Base64::encode(std::string_view bytes) {
    // mbedtls writes a terminating zero after the text, hence the extra byte.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    std::size_t written = 0;
    mbedtls_base64_encode(reinterpret_cast<unsigned char*>(text.data()), text.size(), &written,
                          bytesOf(bytes), bytes.size());
    text.resize(written);
    return text;
}

std::optional<std::string> Base64::decode(std::string_view text) {
    if (!isWellFormed(text)) {
        return std::nullopt;
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    std::size_t written = 0;
    if (mbedtls_base64_decode(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(),
                              &written, bytesOf(text), text.size()) != 0) {
        return std::nullopt;
    }
    bytes.resize(written);
    return bytes;
}

bool Base64::isWellFormed(std::string_view text) {
    if (text.size() % 4 != 0) {
        return false;
    }
    std::size_t end = text.size();
    for (int padding = 0; padding < 2 && end > 0 && text[end - 1] == '='; ++padding) {
        --end;
    }
    for (std::size_t i = 0; i < end; ++i) {
        if (!isAlphabetCharacter(text[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace protocol

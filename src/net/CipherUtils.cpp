/*
 * Wraps one shared codec for texts and for in-place buffers, reporting a failure as an empty
 * string or as false. The plain Base64 pair applies no cipher.
 */
#include "net/CipherUtils.h"

#include "config/BuildConfig.h"
#include "protocol/Base64.h"

namespace {

std::string untilFirstZero(const std::string& text) {
    // Without a zero byte, find gives npos and the whole text is kept.
    return text.substr(0, text.find('\0'));
}

}  // namespace

std::string CipherUtils::encrypt(std::string_view text) {
    return text.empty() ? std::string() : codec().seal(text);
}

std::string CipherUtils::decrypt(std::string_view base64) {
    return codec().open(base64).value_or(std::string());
}

bool CipherUtils::encrypt(unsigned char* data, int length) {
    // The sign is checked before the cast, as a negative length would become a huge size.
    return length > 0 && codec().cipher().encryptBlocks(data, static_cast<std::size_t>(length));
}

bool CipherUtils::decrypt(unsigned char* data, int length) {
    return length > 0 && codec().cipher().decryptBlocks(data, static_cast<std::size_t>(length));
}

std::string CipherUtils::base64Encrypt(std::string_view text) {
    return protocol::Base64::encode(text);
}

std::string CipherUtils::base64Decrypt(std::string_view base64) {
    return untilFirstZero(protocol::Base64::decode(base64).value_or(std::string()));
}

const protocol::MessageCodec& CipherUtils::codec() {
    static const protocol::MessageCodec instance(config::kCipherPass);
    return instance;
}

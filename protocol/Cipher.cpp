/*
 * Turns text into AES-256-CBC cipher bytes and back through mbed TLS. The constructor expands the
 * pass into one key schedule per direction, and copies of a Cipher share them. encrypt and decrypt
 * each work on a buffer of their own and pass it to the in-place block methods. Both directions
 * meet in cryptBlocks, which refuses a length that is not whole blocks.
 */
#include "protocol/Cipher.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <mbedtls/aes.h>

namespace protocol {

namespace {

using Block = std::array<unsigned char, Cipher::kBlockSize>;

unsigned char* bytesOf(std::string& buffer) {
    return reinterpret_cast<unsigned char*>(buffer.data());
}

// CBC from a zero vector over whole blocks only.
bool cryptBlocks(mbedtls_aes_context& context, int mode, unsigned char* data, std::size_t length) {
    if (length == 0 || length % Cipher::kBlockSize != 0) {
        return false;
    }
    // The library overwrites the vector while it chains blocks, so each call needs a fresh zeroed
    // one; a kept one would make a message depend on the one before it.
    Block iv{};
    mbedtls_aes_crypt_cbc(&context, mode, length, iv.data(), data, data);
    return true;
}

}  // namespace

// Both directions' round keys; mbedtls contexts point into themselves, so they are never copied.
struct Cipher::KeySchedule {
    mbedtls_aes_context encryption{};
    mbedtls_aes_context decryption{};

    explicit KeySchedule(std::string_view pass) {
        std::array<unsigned char, kKeySize> key{};
        std::memcpy(key.data(), pass.data(), std::min(pass.size(), key.size()));
        mbedtls_aes_init(&encryption);
        mbedtls_aes_init(&decryption);
        mbedtls_aes_setkey_enc(&encryption, key.data(), kKeySize * 8);
        mbedtls_aes_setkey_dec(&decryption, key.data(), kKeySize * 8);
        std::fill(key.begin(), key.end(), 0);
    }
    ~KeySchedule() {
        mbedtls_aes_free(&encryption);
        mbedtls_aes_free(&decryption);
    }
    KeySchedule(const KeySchedule&) = delete;
    KeySchedule& operator=(const KeySchedule&) = delete;
};

Cipher::Cipher(std::string_view pass) : keys_(std::make_shared<KeySchedule>(pass)) {}

std::size_t Cipher::paddedLength(std::size_t length) {
    // For example, 20 leaves remainder 4 and becomes 20 + 12 = 32, while 0 and 32 stay as they
    // are.
    const std::size_t remainder = length % kBlockSize;
    return remainder == 0 ? length : length + (kBlockSize - remainder);
}

bool Cipher::encryptBlocks(unsigned char* data, std::size_t length) const {
    return cryptBlocks(keys_->encryption, MBEDTLS_AES_ENCRYPT, data, length);
}

bool Cipher::decryptBlocks(unsigned char* data, std::size_t length) const {
    return cryptBlocks(keys_->decryption, MBEDTLS_AES_DECRYPT, data, length);
}

std::string Cipher::encrypt(std::string_view plain) const {
    std::string buffer(paddedLength(plain.size()), '\0');
    if (buffer.empty()) {
        return buffer;
    }
    std::memcpy(buffer.data(), plain.data(), plain.size());
    // The result needs no check: the buffer is not empty here and its length is already padded to
    // whole blocks.
    encryptBlocks(bytesOf(buffer), buffer.size());
    return buffer;
}

std::optional<std::string> Cipher::decrypt(std::string_view cipherBytes) const {
    std::string buffer(cipherBytes);
    if (!decryptBlocks(bytesOf(buffer), buffer.size())) {
        return std::nullopt;
    }
    // Without a zero byte find returns npos, which min turns into the full size, so resize never
    // grows the buffer.
    buffer.resize(std::min(buffer.find('\0'), buffer.size()));
    return buffer;
}

}  // namespace protocol

#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// AES-256-CBC with a zero vector for every message and zero padding, the cipher of the requests,
// the answers and the local store. The key schedules are built once per pass and only read
// afterwards, so one Cipher (and its copies) may be used from several threads at once.
class Cipher {
public:
    static constexpr std::size_t kBlockSize = 16;
    static constexpr std::size_t kKeySize = 32;

    // The pass is copied into a 32-byte key whose remaining bytes are zero; bytes beyond the
    // 32nd are ignored.
    explicit Cipher(std::string_view pass);

    // Pads with zero bytes up to the next multiple of 16 (no extra block when the length
    // already is one) and encrypts; an empty text gives an empty result.
    std::string encrypt(std::string_view plain) const;

    // Decrypts a positive multiple of 16 bytes and returns the text before the first zero byte
    // (all of it when there is none); any other length gives no result.
    std::optional<std::string> decrypt(std::string_view cipherBytes) const;

    // The CBC step in place over `length` bytes from a zero vector; false, with the bytes left
    // as they are, unless `length` is a positive multiple of 16.
    bool encryptBlocks(unsigned char* data, std::size_t length) const;
    bool decryptBlocks(unsigned char* data, std::size_t length) const;

    static std::size_t paddedLength(std::size_t length);

private:
    struct KeySchedule;
    std::shared_ptr<KeySchedule> keys_;
};

}  // namespace protocol

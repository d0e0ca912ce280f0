/*
 * Packs a picture file into an encrypted container and unpacks it again. Encoding hashes the
 * picture, uses the digest both as the starting counter and as a later integrity check, and writes
 * a 36-byte header before the encrypted bytes. Decoding runs the cheap header checks first, then
 * the key check, and decrypts only when these pass; the digest of the result must then equal the
 * stored nonce.
 */
#include "engine/render/EncryptedTextureCodec.h"

#include <algorithm>

#include <mbedtls/aes.h>
#include <mbedtls/sha256.h>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'S', 'L', 'T', 'X'};
constexpr std::uint8_t kVersion = 1;
// The header holds the magic at 0, the version at 4, zeros at 5 to 7, the nonce at 8, the key
// check at 24 and the length at 32, which ends at byte 36, `kHeaderSize`.
constexpr std::size_t kNonceOffset = 8;
constexpr std::size_t kNonceSize = 16;
constexpr std::size_t kKeyCheckOffset = 24;
constexpr std::size_t kKeyCheckSize = 8;
constexpr std::size_t kLengthOffset = 32;
// Encrypted under the key, its first bytes tell a wrong key from the right one without
// decrypting the picture; the counter blocks (the nonce onwards) never take this value.
constexpr std::array<std::uint8_t, 16> kKeyCheckBlock = {'S', 'L', 'T', 'X', ' ', 'k', 'e', 'y',
                                                         ' ', 'c', 'h', 'e', 'c', 'k', 0,   0};

using Block = std::array<std::uint8_t, 16>;

// AES-128 with the key's words as 16 big-endian bytes.
class KeyedCipher {
public:
    explicit KeyedCipher(const EncryptedTextureCodec::Key& key) {
        std::array<std::uint8_t, 16> bytes{};
        for (std::size_t word = 0; word < key.size(); ++word) {
            for (std::size_t byte = 0; byte < 4; ++byte) {
                // Shifts of 24, 16, 8 and 0 put the high byte first on any machine: the word
                // 0x01020304 gives the bytes 01 02 03 04.
                bytes[word * 4 + byte] = static_cast<std::uint8_t>(key[word] >> (24 - 8 * byte));
            }
        }
        mbedtls_aes_init(&context_);
        // Counter mode runs the block cipher forwards in both directions, so the encryption key
        // schedule also serves decoding.
        mbedtls_aes_setkey_enc(&context_, bytes.data(), 128);
    }
    ~KeyedCipher() { mbedtls_aes_free(&context_); }
    KeyedCipher(const KeyedCipher&) = delete;
    KeyedCipher& operator=(const KeyedCipher&) = delete;

    Block keyCheck() {
        Block out{};
        mbedtls_aes_crypt_ecb(&context_, MBEDTLS_AES_ENCRYPT, kKeyCheckBlock.data(), out.data());
        return out;
    }

    // Counter mode is its own inverse.
    std::vector<std::uint8_t> applyCounterMode(std::span<const std::uint8_t> input,
                                               const Block& nonce) {
        std::vector<std::uint8_t> output(input.size());
        // The library advances the counter in place, so it works on a copy; an offset of 0 makes
        // it start with a fresh stream block.
        Block counter = nonce;
        Block stream{};
        std::size_t streamOffset = 0;
        mbedtls_aes_crypt_ctr(&context_, input.size(), &streamOffset, counter.data(), stream.data(),
                              input.data(), output.data());
        return output;
    }

private:
    mbedtls_aes_context context_{};
};

// Keeps the first 16 of the 32 digest bytes. Nothing random goes in, so equal pictures get equal
// nonces.
Block digestNonce(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, 32> digest{};
    mbedtls_sha256_ret(bytes.data(), bytes.size(), digest.data(), 0);
    Block nonce{};
    std::copy_n(digest.begin(), nonce.size(), nonce.begin());
    return nonce;
}

void writeLittleEndian32(std::uint8_t* out, std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) {
        out[byte] = static_cast<std::uint8_t>(value >> (8 * byte));
    }
}

// Starts at the highest byte and shifts it up: 45 23 01 00 reads as 0x00012345.
std::uint32_t readLittleEndian32(const std::uint8_t* in) {
    std::uint32_t value = 0;
    for (int byte = 3; byte >= 0; --byte) {
        value = (value << 8) | in[byte];
    }
    return value;
}

}  // namespace

bool EncryptedTextureCodec::isContainer(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}

std::vector<std::uint8_t> EncryptedTextureCodec::encode(std::span<const std::uint8_t> imageFile,
                                                        const Key& key) {
    KeyedCipher cipher(key);
    const Block nonce = digestNonce(imageFile);
    const Block check = cipher.keyCheck();
    std::vector<std::uint8_t> out(kHeaderSize, 0);
    std::copy(kMagic.begin(), kMagic.end(), out.begin());
    out[4] = kVersion;
    std::copy(nonce.begin(), nonce.end(), out.begin() + kNonceOffset);
    std::copy_n(check.begin(), kKeyCheckSize, out.begin() + kKeyCheckOffset);
    writeLittleEndian32(out.data() + kLengthOffset, static_cast<std::uint32_t>(imageFile.size()));
    const std::vector<std::uint8_t> payload = cipher.applyCounterMode(imageFile, nonce);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::optional<std::vector<std::uint8_t>> EncryptedTextureCodec::decode(
    std::span<const std::uint8_t> container, const Key& key) {
    // The size test must come first, since the later reads use fixed header offsets.
    if (container.size() < kHeaderSize || !isContainer(container) || container[4] != kVersion) {
        return std::nullopt;
    }
    // The stored length must match the payload exactly, so both missing and extra trailing bytes
    // are refused.
    if (readLittleEndian32(container.data() + kLengthOffset) != container.size() - kHeaderSize) {
        return std::nullopt;
    }
    KeyedCipher cipher(key);
    const Block check = cipher.keyCheck();
    if (!std::equal(check.begin(), check.begin() + kKeyCheckSize,
                    container.begin() + kKeyCheckOffset)) {
        return std::nullopt;
    }
    Block nonce{};
    std::copy_n(container.begin() + kNonceOffset, kNonceSize, nonce.begin());
    std::vector<std::uint8_t> imageFile =
        cipher.applyCounterMode(container.subspan(kHeaderSize), nonce);
    // Damaged payload bytes decrypt to a different picture, whose digest no longer matches the
    // nonce in the header.
    if (digestNonce(imageFile) != nonce) {
        return std::nullopt;
    }
    return imageFile;
}

}  // namespace engine

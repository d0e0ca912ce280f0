#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// The container of encrypted texture files (docs/formats.md, "Encrypted textures"): a PNG or
// JPEG file encrypted with AES-128 in counter mode under the four-word texture key, with a key
// check and a digest of the picture. The content generator writes it; the texture loader reads it.
class EncryptedTextureCodec {
public:
    using Key = std::array<std::uint32_t, 4>;

    static constexpr std::size_t kHeaderSize = 36;

    // True when the bytes start like a container (magic), whatever the key.
    static bool isContainer(std::span<const std::uint8_t> bytes);
    // The container of `imageFile`. Deterministic: the same picture and key give the same bytes.
    static std::vector<std::uint8_t> encode(std::span<const std::uint8_t> imageFile,
                                            const Key& key);
    // The picture file, or nullopt when the bytes are no container of this version, are cut or
    // damaged, or were encrypted under another key.
    static std::optional<std::vector<std::uint8_t>> decode(std::span<const std::uint8_t> container,
                                                           const Key& key);
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/EncryptedTextureCodec.h"

namespace engine {

// A decoded picture: RGBA, 8 bits per channel, top row first, alpha premultiplied (what the
// renderer draws). PNG and JPEG are decoded by SDL_image; an encrypted texture container is
// decrypted first with the key it is given.
class Image {
public:
    Image(int width, int height, std::vector<std::uint8_t> premultipliedPixels);

    // Nullopt when the bytes are no picture, or a container that the key does not open.
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes,
                                       const std::optional<EncryptedTextureCodec::Key>& key);
    // Pixels with straight alpha, premultiplied here.
    static Image fromStraightAlpha(int width, int height, std::vector<std::uint8_t> pixels);

    // Whether the pictures inside encrypted containers already carry premultiplied alpha (the
    // application says so at start-up); other pictures are premultiplied when decoded.
    static void setEncryptedImagesHavePremultipliedAlpha(bool premultiplied);
    static bool encryptedImagesHavePremultipliedAlpha();

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<std::uint8_t>& getPixels() const { return pixels_; }
    // Writes a PNG with straight alpha; false when the file cannot be written.
    bool saveToPng(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine

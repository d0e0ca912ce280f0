/*
 * Turns PNG and JPEG files, plain or encrypted, into RGBA images with premultiplied alpha, and
 * writes such images back to PNG. Decoding first unwraps an encrypted container if there is one,
 * then lets SDL_image read the picture and multiplies the alpha in, unless an encrypted picture is
 * declared to have it already. That declaration is one flag for the whole process, so it must be
 * set before the images it concerns are decoded.
 */
#include "engine/render/Image.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Assert.h"

namespace engine {
namespace {

bool encryptedPremultiplied = false;

void ensureImageLibrary() {
    // The initialiser of a local static runs once, on the first call, even when several threads
    // arrive together.
    static const bool initialised = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)initialised;
}

void premultiply(std::vector<std::uint8_t>& pixels) {
    for (std::size_t offset = 0; offset + 3 < pixels.size(); offset += 4) {
        const unsigned alpha = pixels[offset + 3];
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // Rounds to nearest by adding 127 before the division: 200 at alpha 128 gives (25600 +
            // 127) / 255 = 100.
            pixels[offset + channel] =
                static_cast<std::uint8_t>((pixels[offset + channel] * alpha + 127) / 255);
        }
    }
}

std::vector<std::uint8_t> unpremultiplied(const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> out = pixels;
    for (std::size_t offset = 0; offset + 3 < out.size(); offset += 4) {
        const unsigned alpha = out[offset + 3];
        // Alpha 0 would divide by zero and its colour cannot be recovered; alpha 255 changes
        // nothing.
        if (alpha == 0 || alpha == 255) {
            continue;
        }
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // Rounding makes the way back inexact: 100 at alpha 128 gives (25500 + 64) / 128 =
            // 199, not the 200 it came from. A channel larger than its alpha would exceed 255 and
            // is capped.
            const unsigned value = (out[offset + channel] * 255u + alpha / 2) / alpha;
            out[offset + channel] = static_cast<std::uint8_t>(value > 255 ? 255 : value);
        }
    }
    return out;
}

// The RGBA pixels (as stored in the file) of a PNG or JPEG file.
std::optional<Image> decodePictureFile(std::span<const std::uint8_t> bytes, bool premultiplied) {
    ensureImageLibrary();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        return std::nullopt;
    }
    // The 1 makes SDL_image close the stream, on failure too.
    SDL_Surface* decoded = IMG_Load_RW(stream, 1);
    if (!decoded) {
        return std::nullopt;
    }
    // RGBA32 means the byte order R, G, B, A on any machine, whatever format the file had.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        return std::nullopt;
    }
    const int width = rgba->w;
    const int height = rgba->h;
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
    SDL_LockSurface(rgba);
    for (int row = 0; row < height; ++row) {
        // Surface rows may be padded to `pitch` bytes, so they are copied one by one into the
        // tightly packed buffer.
        std::memcpy(pixels.data() + rowBytes * static_cast<std::size_t>(row),
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(row) * rgba->pitch,
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (premultiplied) {
        return Image(width, height, std::move(pixels));
    }
    return Image::fromStraightAlpha(width, height, std::move(pixels));
}

}  // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> premultipliedPixels)
    : width_(width), height_(height), pixels_(std::move(premultipliedPixels)) {
    ENGINE_ASSERT(width > 0 && height > 0);
    // Four bytes per pixel without padding: a 2 by 3 image needs exactly 24.
    ENGINE_ASSERT(pixels_.size() ==
                  static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes,
                                   const std::optional<EncryptedTextureCodec::Key>& key) {
    if (!EncryptedTextureCodec::isContainer(bytes)) {
        return decodePictureFile(bytes, false);
    }
    // An encrypted picture without a key is a failure, not an attempt to read the bytes as a plain
    // file.
    if (!key) {
        return std::nullopt;
    }
    const std::optional<std::vector<std::uint8_t>> picture =
        EncryptedTextureCodec::decode(bytes, *key);
    if (!picture) {
        return std::nullopt;
    }
    return decodePictureFile(*picture, encryptedPremultiplied);
}

Image Image::fromStraightAlpha(int width, int height, std::vector<std::uint8_t> pixels) {
    premultiply(pixels);
    return Image(width, height, std::move(pixels));
}

void Image::setEncryptedImagesHavePremultipliedAlpha(bool premultiplied) {
    encryptedPremultiplied = premultiplied;
}

bool Image::encryptedImagesHavePremultipliedAlpha() {
    return encryptedPremultiplied;
}

bool Image::saveToPng(const std::string& path) const {
    ensureImageLibrary();
    std::vector<std::uint8_t> straight = unpremultiplied(pixels_);
    // The surface borrows the pixels of `straight`, which must therefore live until the surface is
    // freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), width_, height_, 32,
                                                              width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine

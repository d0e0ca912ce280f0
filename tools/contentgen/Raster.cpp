/*
 * Keeps a drawn picture in a cairo image surface and turns its pixels into RGBA bytes, PNG or
 * JPEG. Both encoders first call rgba(), which unpacks cairo's 32-bit words into bytes and can
 * undo the premultiplication, then pass the result to encode(), which wraps it in an SDL surface
 * and lets SDL_image write through a stream into a vector. The cairo surface has one owner: a
 * moved-from Raster is left with size 0 and a null surface.
 */
#include "tools/contentgen/Raster.h"

#include <utility>

#include <SDL.h>
#include <SDL_image.h>

namespace contentgen {
namespace {

// An SDL stream that appends everything written to a byte vector.
SDL_RWops* vectorWriter(std::vector<std::uint8_t>& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    // The stream only borrows the vector, so `bytes` must outlive it.
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    // The stream is append-only: a seek moves nothing and reports the end, which is also the
    // answer when SDL asks for the current position.
    stream->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* target = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        target->insert(target->end(), begin, begin + size * count);
        // SDL counts objects here, not bytes.
        return count;
    };
    // Frees the stream alone; the collected bytes stay with the caller. The savers below pass 1 as
    // their free flag, so SDL_image makes this call.
    stream->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

// The bytes that `save` (an SDL_image writer, 0 on success) makes of RGBA pixels; empty when it
// fails.
template <typename Save>
std::vector<std::uint8_t> encode(std::vector<std::uint8_t> pixels, int width, int height,
                                 Save save) {
    // The surface points into `pixels` without a copy, so the vector has to live until
    // SDL_FreeSurface. Rows are packed: a width of 100 gives a pitch of 400 bytes.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
    std::vector<std::uint8_t> bytes;
    if (image) {
        // A failed save may already have written part of a file; dropping it leaves empty as the
        // one sign of failure.
        if (save(image, vectorWriter(bytes)) != 0) {
            bytes.clear();
        }
        SDL_FreeSurface(image);
    }
    return bytes;
}

}  // namespace

Raster::Raster(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}

Raster::~Raster() {
    if (surface_) {
        cairo_surface_destroy(surface_);
    }
}

Raster::Raster(Raster&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      surface_(std::exchange(other.surface_, nullptr)) {}

Raster& Raster::operator=(Raster&& other) noexcept {
    if (this != &other) {
        // The old surface would leak once its pointer is overwritten.
        if (surface_) {
            cairo_surface_destroy(surface_);
        }
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        surface_ = std::exchange(other.surface_, nullptr);
    }
    return *this;
}

std::vector<std::uint8_t> Raster::rgba(bool premultiplied) const {
    // Pending cairo drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    // Cairo may pad its rows, so the source is stepped by stride while the output stays packed.
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t argb = row[x];
            std::uint32_t alpha = argb >> 24;
            std::uint32_t red = (argb >> 16) & 0xFF;
            std::uint32_t green = (argb >> 8) & 0xFF;
            std::uint32_t blue = argb & 0xFF;
            // Divides the alpha back out, rounded to nearest: alpha 128 with a stored red of 64
            // gives (64 * 255 + 64) / 128 = 128. Alpha 0 would divide by zero, and 255 changes
            // nothing.
            if (!premultiplied && alpha != 0 && alpha != 255) {
                red = (red * 255 + alpha / 2) / alpha;
                green = (green * 255 + alpha / 2) / alpha;
                blue = (blue * 255 + alpha / 2) / alpha;
            }
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(y) * width_ + x) * 4];
            out[0] = static_cast<std::uint8_t>(red);
            out[1] = static_cast<std::uint8_t>(green);
            out[2] = static_cast<std::uint8_t>(blue);
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return pixels;
}

std::vector<std::uint8_t> Raster::encodePng(bool premultiplied) const {
    return encode(rgba(premultiplied), width_, height_, [](SDL_Surface* image, SDL_RWops* stream) {
        return IMG_SavePNG_RW(image, stream, 1);
    });
}

std::vector<std::uint8_t> Raster::encodeJpeg(int quality) const {
    return encode(rgba(false), width_, height_, [quality](SDL_Surface* image, SDL_RWops* stream) {
        return IMG_SaveJPG_RW(image, stream, 1, quality);
    });
}

}  // namespace contentgen

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <cairo.h>

namespace contentgen {

// A drawn picture in device pixels (cairo's premultiplied ARGB32), owned.
class Raster {
public:
    Raster() = default;
    Raster(int width, int height);
    ~Raster();
    Raster(Raster&& other) noexcept;
    Raster& operator=(Raster&& other) noexcept;
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_; }

    // RGBA bytes, top row first, alpha premultiplied (or straight when asked).
    std::vector<std::uint8_t> rgba(bool premultiplied) const;
    // PNG of the premultiplied pixels (what the engine expects inside encrypted containers),
    // or of straight alpha for review pictures; empty when encoding fails.
    std::vector<std::uint8_t> encodePng(bool premultiplied) const;
    // JPEG of an opaque picture; empty when encoding fails.
    std::vector<std::uint8_t> encodeJpeg(int quality) const;

private:
    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace contentgen

/*
 * Paints a tinted, blurred copy of a drawn group's alpha. paintShadow() copies the alpha plane out
 * of the group's surface, blurs it with three rounds of boxBlur() in both directions, which comes
 * close to a Gaussian, and uses the result as a mask for the shade. The mask keeps the group's
 * size, so blur reaching past the group's edge is not painted.
 */
#include "tools/contentgen/ShadowEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace contentgen {
namespace {

// One box-blur pass along rows (`horizontal`) or columns of an 8-bit alpha plane.
void boxBlur(std::vector<std::uint8_t>& plane, int width, int height, int radius, bool horizontal) {
    if (radius <= 0) {
        return;
    }
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(length));
    // Hides the direction, so the loops below serve rows and columns alike.
    const auto at = [&](int lineIndex, int i) -> std::uint8_t& {
        return horizontal ? plane[static_cast<std::size_t>(lineIndex) * width + i]
                          : plane[static_cast<std::size_t>(i) * width + lineIndex];
    };
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        int sum = 0;
        // Positions outside the line repeat its edge pixel, so the window always holds the same
        // number of samples and borders do not fade.
        for (int i = -radius; i <= radius; ++i) {
            sum += at(l, std::clamp(i, 0, length - 1));
        }
        for (int i = 0; i < length; ++i) {
            line[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum / window);
            sum += at(l, std::min(i + radius + 1, length - 1));
            sum -= at(l, std::max(i - radius, 0));
        }
        // Written back only now, because the sliding sum still needs the unblurred pixels behind
        // it.
        for (int i = 0; i < length; ++i) {
            at(l, i) = line[static_cast<std::size_t>(i)];
        }
    }
}

}  // namespace

void ShadowEffect::paintShadow(cairo_t* cairo, cairo_pattern_t* body, double dx, double dy,
                               double blurPixels, const Rgba& shade) {
    cairo_surface_t* group = nullptr;
    if (cairo_pattern_get_surface(body, &group) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    cairo_surface_flush(group);
    // Mapping makes the pixels readable even if the group is not an image surface; `data` is valid
    // only until the unmap below.
    cairo_surface_t* image = cairo_surface_map_to_image(group, nullptr);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            alpha[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint8_t>(row[x] >> 24);
        }
    }
    cairo_surface_unmap_image(group, image);
    // The blur is shared among three rounds: 6 pixels give radius 2, a window of 5. Below 1.5
    // pixels the radius is 0 and the edge stays sharp.
    const int radius = static_cast<int>(std::lround(blurPixels / 3));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(alpha, width, height, radius, true);
        boxBlur(alpha, width, height, radius, false);
    }
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    const int maskStride = cairo_image_surface_get_stride(mask);
    unsigned char* maskData = cairo_image_surface_get_data(mask);
    for (int y = 0; y < height; ++y) {
        // Copied row by row because cairo pads A8 rows: a width of 5 takes 8 bytes.
        std::copy_n(&alpha[static_cast<std::size_t>(y) * width], width,
                    maskData + static_cast<std::ptrdiff_t>(y) * maskStride);
    }
    cairo_surface_mark_dirty(mask);
    double offsetX = 0;
    double offsetY = 0;
    cairo_surface_get_device_offset(group, &offsetX, &offsetY);
    // The same device offset puts the mask exactly over the group.
    cairo_surface_set_device_offset(mask, offsetX, offsetY);
    // The mask lies in device pixels; the offset is given in points.
    double deviceDx = dx;
    double deviceDy = dy;
    // Must come before the identity matrix below, which drops the scale: at scale 2, 3 points
    // become 6 pixels.
    cairo_user_to_device_distance(cairo, &deviceDx, &deviceDy);
    cairo_save(cairo);
    cairo_identity_matrix(cairo);
    cairo_set_source_rgba(cairo, shade.red, shade.green, shade.blue, shade.alpha);
    cairo_mask_surface(cairo, mask, deviceDx, deviceDy);
    cairo_restore(cairo);
    cairo_surface_destroy(mask);
}

}  // namespace contentgen

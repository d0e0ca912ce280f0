/*
 * Draws a set of named pictures as a grid with a title and saves it as one PNG. The size of the
 * sheet follows from the number of frames. Each frame then gets a checkered ground, its picture
 * scaled to fit and its name below. Drawing goes through one Cairo context, whose current colour
 * also decides the colour of the labels.
 */
#include "tools/contentgen/ContactSheet.h"

#include <algorithm>
#include <filesystem>

#include <pango/pangocairo.h>

namespace contentgen {
namespace {

constexpr int kColumns = 8;
constexpr int kCellWidth = 220;
constexpr int kThumbHeight = 170;
constexpr int kLabelHeight = 30;
constexpr int kHeaderHeight = 50;

// Draws in the colour that is current in the context, so the caller sets it beforehand. The text
// is centred within `width` from `x`.
void drawLabel(cairo_t* cairo, const std::string& text, double x, double y, double width,
               double size) {
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    PangoFontDescription* description = pango_font_description_from_string("Noto Sans CJK SC");
    // Pango counts in units of 1/PANGO_SCALE. The absolute size is in drawing units and not in
    // points, so it does not depend on the resolution.
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    // The layout keeps its own copy, so the description can be freed at once.
    pango_font_description_free(description);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    // A name that is too long loses its middle, so its beginning and ending stay readable.
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_MIDDLE);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_move_to(cairo, x, y);
    pango_cairo_show_layout(cairo, layout);
    g_object_unref(layout);
}

// The pattern lets transparent parts of a picture be told from dark ones.
void drawChecker(cairo_t* cairo, double x, double y, double width, double height) {
    constexpr double kSquare = 10;
    for (double row = 0; row < height; row += kSquare) {
        for (double column = 0; column < width; column += kSquare) {
            const bool dark = static_cast<int>(row / kSquare + column / kSquare) % 2 == 0;
            cairo_set_source_rgb(cairo, dark ? 0.30 : 0.38, dark ? 0.30 : 0.38, dark ? 0.33 : 0.41);
            // Squares at the edges are cut to fit. In an area 212 wide the last column is only 2
            // wide.
            cairo_rectangle(cairo, x + column, y + row, std::min(kSquare, width - column),
                            std::min(kSquare, height - row));
            cairo_fill(cairo);
        }
    }
}

}  // namespace

bool ContactSheet::write(const std::string& title, const std::vector<SheetFrame>& frames,
                         const std::string& path, std::string& error) {
    // Rounds up, so 17 frames take (17 + 7) / 8 = 3 rows. No frames take none and leave only the
    // header.
    const int rows = (static_cast<int>(frames.size()) + kColumns - 1) / kColumns;
    const int width = kColumns * kCellWidth;
    const int height = kHeaderHeight + rows * (kThumbHeight + kLabelHeight);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 0.12, 0.10, 0.14);
    cairo_paint(cairo);
    cairo_set_source_rgb(cairo, 1, 0.84, 0.3);
    drawLabel(cairo, title + " - " + std::to_string(frames.size()) + " frames", 0, 10, width, 24);
    for (std::size_t index = 0; index < frames.size(); ++index) {
        // Frame 10 lands in column 2 of row 1, at x 440 and y 50 + 200 = 250.
        const double x = static_cast<double>(index % kColumns) * kCellWidth;
        const double y =
            kHeaderHeight + static_cast<double>(index / kColumns) * (kThumbHeight + kLabelHeight);
        drawChecker(cairo, x + 4, y + 4, kCellWidth - 8, kThumbHeight - 8);
        // The pointer is used without a check, so each frame must carry a raster that lives until
        // the sheet is drawn.
        const Raster& raster = *frames[index].raster;
        // The limit of 1 keeps small pictures at their own size. One 416 wide is scaled by 208 /
        // 416 = 0.5, unless its height calls for less.
        const double fit = std::min(
            {1.0, (kCellWidth - 12.0) / raster.width(), (kThumbHeight - 12.0) / raster.height()});
        // Saving and restoring limits the shift and the scale to this picture. Otherwise they
        // would add up from frame to frame and distort the labels.
        cairo_save(cairo);
        // The shift comes before the scale, so its offsets are in pixels of the sheet.
        cairo_translate(cairo, x + (kCellWidth - raster.width() * fit) / 2,
                        y + (kThumbHeight - raster.height() * fit) / 2);
        cairo_scale(cairo, fit, fit);
        cairo_set_source_surface(cairo, raster.surface(), 0, 0);
        cairo_paint(cairo);
        cairo_restore(cairo);
        cairo_set_source_rgb(cairo, 0.9, 0.9, 0.9);
        drawLabel(cairo, frames[index].name, x + 4, y + kThumbHeight, kCellWidth - 8, 13);
    }
    cairo_destroy(cairo);
    // A failure to create the directory is not reported here. It shows when the file cannot be
    // written.
    std::error_code code;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), code);
    // Cairo keeps an earlier failure in the surface's status, so a surface that could not be
    // created is also reported by this call.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace contentgen

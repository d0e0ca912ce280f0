/*
 * Paints a cartoon cat with cairo in a fixed design space of 200 by 300 units, which `draw` scales
 * into the layer's box. The helpers work on cairo's current path: one step builds a shape, the
 * next fills it, inks its edge and so uses it up. Parts are painted from back to front, so the
 * order of calls in `draw` decides what covers what. Nearly everything is placed around the centre
 * line x = 100, with a side of -1 or 1 to mirror paired parts.
 */
#include "tools/contentgen/Mascot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/contentgen/Painter.h"

namespace contentgen {
namespace {

constexpr double kDesignWidth = 200;
constexpr double kDesignHeight = 300;
// Measured in design units, so the ink scales with the figure: at a factor of 0.5 it is 1.6 units
// wide in the caller's space.
constexpr double kOutlineWidth = 3.2;

// `draw` fills the first three members by position and leaves the others at their defaults, so the
// order of the members matters.
struct MascotColors {
    Rgba body;
    Rgba shade;
    Rgba accent;
    Rgba outline{0.23, 0.14, 0.08, 1};
    Rgba cream{1.0, 0.96, 0.88, 1};
    Rgba pink{1.0, 0.62, 0.68, 1};
    Rgba gold{1.0, 0.80, 0.20, 1};
    Rgba goldDark{0.80, 0.52, 0.05, 1};
};

void setColor(cairo_t* cairo, const Rgba& color) {
    cairo_set_source_rgba(cairo, color.red, color.green, color.blue, color.alpha);
}

// Adds a unit circle stretched to the radii. Cairo's save and restore do not cover the path, so
// the ellipse survives while the scale is undone; a later stroke therefore has an even width all
// round. Both radii must be non-zero, as cairo rejects a scale of 0.
void ellipsePath(cairo_t* cairo, double cx, double cy, double rx, double ry) {
    cairo_save(cairo);
    cairo_translate(cairo, cx, cy);
    cairo_scale(cairo, rx, ry);
    // Without a new sub-path, the arc would be joined by a line to any current point.
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cairo);
}

// Fills the current path and outlines it in the cartoon's ink.
void fillOutlined(cairo_t* cairo, const Rgba& fill, const MascotColors& colors) {
    setColor(cairo, fill);
    // Preserving keeps the path for the stroke that follows, which then clears it.
    cairo_fill_preserve(cairo);
    setColor(cairo, colors.outline);
    cairo_set_line_width(cairo, kOutlineWidth);
    cairo_stroke(cairo);
}

// Fills and inks the current path with a gradient from body colour to shade. The centre and radius
// place only the gradient, not the shape: the light spot sits up and left of the centre, and
// beyond 1.2 radii the shade colour simply continues.
void fillShaded(cairo_t* cairo, double cx, double cy, double radius, const MascotColors& colors) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4,
                                                           radius * 0.1, cx, cy, radius * 1.2);
    cairo_pattern_add_color_stop_rgba(pattern, 0, colors.body.red, colors.body.green,
                                      colors.body.blue, 1);
    cairo_pattern_add_color_stop_rgba(pattern, 1, colors.shade.red, colors.shade.green,
                                      colors.shade.blue, 1);
    cairo_set_source(cairo, pattern);
    cairo_fill_preserve(cairo);
    // The context holds its own reference to the pattern, so this one can be dropped once the
    // source is set.
    cairo_pattern_destroy(pattern);
    setColor(cairo, colors.outline);
    cairo_set_line_width(cairo, kOutlineWidth);
    cairo_stroke(cairo);
}

// A side of 1 puts the shoulder at x = 152 and the paw at 174, a side of -1 at 48 and 26. The arm
// comes first, so that the paw covers its open upper end.
void drawRaisedPaw(cairo_t* cairo, double side, const MascotColors& colors) {
    const double shoulderX = 100 + side * 52;
    const double pawX = 100 + side * 74;
    cairo_move_to(cairo, shoulderX - 18 * side, 190);
    cairo_curve_to(cairo, shoulderX, 150, pawX - 22 * side, 120, pawX - 20 * side, 96);
    cairo_line_to(cairo, pawX + 20 * side, 96);
    cairo_curve_to(cairo, pawX + 22 * side, 130, shoulderX + 22 * side, 165, shoulderX + 14 * side,
                   200);
    cairo_close_path(cairo);
    fillShaded(cairo, pawX, 140, 40, colors);
    ellipsePath(cairo, pawX, 88, 23, 21);
    fillShaded(cairo, pawX, 88, 23, colors);
    ellipsePath(cairo, pawX, 92, 9, 7);
    setColor(cairo, colors.pink);
    cairo_fill(cairo);
    // The toes reuse the pink source set for the pad.
    for (int toe = -1; toe <= 1; ++toe) {
        ellipsePath(cairo, pawX + toe * 9, 78, 4, 4);
        cairo_fill(cairo);
    }
}

void drawCoin(cairo_t* cairo, const MascotColors& colors) {
    ellipsePath(cairo, 100, 236, 32, 32);
    // The outer gradient circle has radius 36 against the coin's 32, so the rim stops just short
    // of the full dark gold.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(90, 224, 4, 100, 236, 36);
    cairo_pattern_add_color_stop_rgba(pattern, 0, 1, 0.95, 0.6, 1);
    cairo_pattern_add_color_stop_rgba(pattern, 0.6, colors.gold.red, colors.gold.green,
                                      colors.gold.blue, 1);
    cairo_pattern_add_color_stop_rgba(pattern, 1, colors.goldDark.red, colors.goldDark.green,
                                      colors.goldDark.blue, 1);
    cairo_set_source(cairo, pattern);
    cairo_fill_preserve(cairo);
    cairo_pattern_destroy(pattern);
    setColor(cairo, colors.goldDark);
    cairo_set_line_width(cairo, kOutlineWidth);
    cairo_stroke(cairo);
    // The inner ring and the star both keep the dark gold source set for the rim.
    ellipsePath(cairo, 100, 236, 23, 23);
    cairo_set_line_width(cairo, 2);
    cairo_stroke(cairo);
    // A five-pointed star stamped on the coin.
    for (int i = 0; i < 10; ++i) {
        // Even points lie on the outer radius, odd ones on the inner, 36 degrees apart. Cairo's y
        // axis points down, so the start angle of -90 degrees is the top: point 0 is (100, 222).
        const double radius = i % 2 == 0 ? 15 : 6.5;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double x = 100 + radius * std::cos(angle);
        const double y = 237 + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cairo, x, y);
        } else {
            cairo_line_to(cairo, x, y);
        }
    }
    cairo_close_path(cairo);
    cairo_fill(cairo);
}

// Paints the ears before the head, whose ellipse then hides their lower edges, and the face last.
void drawHead(cairo_t* cairo, const MascotColors& colors) {
    for (const double side : {-1.0, 1.0}) {
        cairo_move_to(cairo, 100 + side * 62, 92);
        cairo_line_to(cairo, 100 + side * 60, 28);
        cairo_line_to(cairo, 100 + side * 16, 56);
        cairo_close_path(cairo);
        fillShaded(cairo, 100 + side * 45, 55, 40, colors);
        cairo_move_to(cairo, 100 + side * 54, 80);
        cairo_line_to(cairo, 100 + side * 54, 42);
        cairo_line_to(cairo, 100 + side * 28, 60);
        cairo_close_path(cairo);
        setColor(cairo, colors.pink);
        cairo_fill(cairo);
    }
    ellipsePath(cairo, 100, 112, 72, 62);
    fillShaded(cairo, 100, 112, 72, colors);
    // Happy closed eyes, rosy cheeks, nose, mouth and whiskers.
    setColor(cairo, colors.outline);
    cairo_set_line_width(cairo, 5);
    // The round cap stays in force for the later strokes too, the collar's included, until `draw`
    // restores the context.
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    for (const double side : {-1.0, 1.0}) {
        cairo_new_sub_path(cairo);
        // Running in the negative direction from -0.15, the arc passes over the top and ends at
        // -pi + 0.15, which makes an upward arch. A plain `cairo_arc` would draw the lower part of
        // the circle instead.
        cairo_arc_negative(cairo, 100 + side * 28, 112, 13, -0.15, std::numbers::pi + 0.15);
        cairo_stroke(cairo);
    }
    for (const double side : {-1.0, 1.0}) {
        ellipsePath(cairo, 100 + side * 48, 128, 12, 8);
        setColor(cairo, Rgba{colors.pink.red, colors.pink.green, colors.pink.blue, 0.8});
        cairo_fill(cairo);
    }
    cairo_move_to(cairo, 93, 120);
    cairo_line_to(cairo, 107, 120);
    cairo_line_to(cairo, 100, 128);
    cairo_close_path(cairo);
    setColor(cairo, colors.pink);
    cairo_fill_preserve(cairo);
    setColor(cairo, colors.outline);
    cairo_set_line_width(cairo, 2);
    cairo_stroke(cairo);
    cairo_set_line_width(cairo, 3);
    cairo_move_to(cairo, 100, 128);
    cairo_curve_to(cairo, 98, 138, 88, 140, 84, 133);
    cairo_move_to(cairo, 100, 128);
    cairo_curve_to(cairo, 102, 138, 112, 140, 116, 133);
    cairo_stroke(cairo);
    cairo_set_line_width(cairo, 2);
    for (const double side : {-1.0, 1.0}) {
        for (int whisker = 0; whisker < 3; ++whisker) {
            // The inner ends are 7 units apart and the outer ends 10, so the whiskers fan out: y
            // runs 124, 131, 138 inside and 118, 128, 138 outside.
            cairo_move_to(cairo, 100 + side * 58, 124 + whisker * 7);
            cairo_line_to(cairo, 100 + side * 88, 118 + whisker * 10);
        }
    }
    cairo_stroke(cairo);
}

// Must follow the head and the coin: the head reaches down to y = 174, over the band's upper edge
// at 166, and the gold disc reaches 206, past the coin's top at 204.
void drawCollar(cairo_t* cairo, const MascotColors& colors) {
    cairo_move_to(cairo, 42, 166);
    cairo_curve_to(cairo, 70, 186, 130, 186, 158, 166);
    cairo_line_to(cairo, 156, 180);
    cairo_curve_to(cairo, 130, 198, 70, 198, 44, 180);
    cairo_close_path(cairo);
    fillOutlined(cairo, colors.accent, colors);
    ellipsePath(cairo, 100, 194, 12, 12);
    fillOutlined(cairo, colors.gold, colors);
    cairo_move_to(cairo, 90, 194);
    cairo_line_to(cairo, 110, 194);
    setColor(cairo, colors.goldDark);
    cairo_set_line_width(cairo, 2);
    cairo_stroke(cairo);
}

}  // namespace

// Returns false before painting anything if the box or either colour cannot be resolved. Missing
// colours fall back to a cream body and a red accent, and a pose other than "cheer" is drawn as
// "wave".
bool Mascot::draw(Painter& painter, cairo_t* cairo, const RecipeValue& layer) {
    const std::optional<Box> area = painter.box(layer);
    const RecipeValue* body = layer.find("body");
    const RecipeValue* accent = layer.find("accent");
    const std::optional<Rgba> bodyColor = painter.color(body ? *body : RecipeValue("#fff8ee"));
    const std::optional<Rgba> accentColor =
        painter.color(accent ? *accent : RecipeValue("#d9263a"));
    if (!area || !bodyColor || !accentColor) {
        return false;
    }
    // Blue is reduced more than red, so the shade is warmer as well as darker than the body. Its
    // alpha is fixed at 1.
    MascotColors colors{
        *bodyColor, Rgba{bodyColor->red * 0.82, bodyColor->green * 0.78, bodyColor->blue * 0.74, 1},
        *accentColor};
    const bool cheer = layer.stringOr("pose", "wave") == "cheer";
    // The smaller ratio keeps the proportions. The figure is centred across the box and stands on
    // its bottom edge: a box of 400 by 300 gives factor 1 and 100 units free on each side.
    const double factor = std::min(area->width / kDesignWidth, area->height / kDesignHeight);
    cairo_save(cairo);
    cairo_translate(cairo, area->x + (area->width - kDesignWidth * factor) / 2,
                    area->y + area->height - kDesignHeight * factor);
    cairo_scale(cairo, factor, factor);
    if (layer.boolOr("mirror", false)) {
        // Together these map x to 200 - x, so the raised paw moves from 174 to 26 within the same
        // area.
        cairo_translate(cairo, kDesignWidth, 0);
        cairo_scale(cairo, -1, 1);
    }
    // The ground shadow ends at y = 300, the lower edge of the design space.
    ellipsePath(cairo, 100, 292, 78, 8);
    cairo_set_source_rgba(cairo, 0, 0, 0, 0.28);
    cairo_fill(cairo);
    ellipsePath(cairo, 100, 232, 76, 62);
    fillShaded(cairo, 100, 232, 76, colors);
    ellipsePath(cairo, 100, 240, 50, 46);
    setColor(cairo, colors.cream);
    cairo_fill(cairo);
    drawRaisedPaw(cairo, 1, colors);
    if (cheer) {
        drawRaisedPaw(cairo, -1, colors);
    }
    drawCoin(cairo, colors);
    // The paws holding the coin: both, or the left one while the right waves too.
    for (const double side : {-1.0, 1.0}) {
        if (cheer && side < 0) {
            continue;
        }
        ellipsePath(cairo, 100 + side * 30, 262, 17, 13);
        fillShaded(cairo, 100 + side * 30, 262, 17, colors);
    }
    for (const double side : {-1.0, 1.0}) {
        ellipsePath(cairo, 100 + side * 42, 288, 24, 10);
        fillShaded(cairo, 100 + side * 42, 288, 24, colors);
    }
    // The head comes after the raised arms because its ellipse, 28 to 172 across, overlaps them.
    drawHead(cairo, colors);
    drawCollar(cairo, colors);
    cairo_restore(cairo);
    return true;
}

}  // namespace contentgen

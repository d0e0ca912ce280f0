/*
 * Draws one recipe layer of a basic shape or light effect onto a cairo context. draw() chooses a
 * function by type name, and that function reads its parameters through the Painter, giving up
 * with false before it paints if one is unusable. Outlined shapes build a path and leave the
 * painting to fillAndStroke(), together with a box around the shape; glow, gloss and sparkles fill
 * their own gradients. Callers need to ask handles() first, since draw() takes an unknown type for
 * sparkles.
 */
#include "tools/contentgen/ShapeLayers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "tools/contentgen/Painter.h"

namespace contentgen {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

bool drawRect(Painter& painter, cairo_t* cairo, const RecipeValue& layer) {
    const std::optional<Box> area = painter.box(layer);
    const std::optional<double> radius = painter.number(layer, "r", 0);
    if (!area || !radius) {
        return false;
    }
    ShapeLayers::roundedRectangle(cairo, *area, *radius);
    return painter.fillAndStroke(cairo, layer, *area);
}

bool drawEllipse(Painter& painter, cairo_t* cairo, const RecipeValue& layer) {
    // A layer gives either a box or a centre with radii, and "c" wins if both are there. The box
    // is read first in both cases, so an unusable one fails the layer even when "c" is set.
    std::optional<Box> area = painter.box(layer);
    if (!area) {
        return false;
    }
    if (layer.has("c")) {
        const std::optional<std::array<double, 2>> centre = painter.point(layer, "c", {0, 0});
        const std::optional<double> radius = painter.number(layer, "r", 10);
        if (!centre || !radius) {
            return false;
        }
        // Both radii fall back to "r", so "r" alone makes a circle.
        const std::optional<double> rx = painter.number(layer, "rx", *radius);
        const std::optional<double> ry = painter.number(layer, "ry", *radius);
        if (!rx || !ry) {
            return false;
        }
        // Centre (50, 40) with radii 20 and 10 gives a box at (30, 30), 40 wide and 20 high.
        area = Box{(*centre)[0] - *rx, (*centre)[1] - *ry, 2 * *rx, 2 * *ry};
    }
    // Stretches a unit circle to the box. The restore comes before painting so that the stroke is
    // not stretched with it; the path itself survives, because cairo does not count it as saved
    // state.
    cairo_save(cairo);
    cairo_translate(cairo, area->x + area->width / 2, area->y + area->height / 2);
    cairo_scale(cairo, area->width / 2, area->height / 2);
    cairo_arc(cairo, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cairo);
    return painter.fillAndStroke(cairo, layer, *area);
}

// Appends the points of "points" to the path and returns their bounding box.
std::optional<Box> pathOfPoints(Painter& painter, cairo_t* cairo, const RecipeValue& layer) {
    const RecipeValue* points = layer.find("points");
    if (!points || !points->isArray() || points->asArray().size() < 2) {
        painter.fail("\"points\" must hold at least two [x, y] pairs");
        return std::nullopt;
    }
    // Starting values far outside a picture, so the first point replaces all four.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    bool first = true;
    for (const RecipeValue& pair : points->asArray()) {
        // painter.point() reads a named member, so the bare pair is wrapped in an object with one.
        const RecipeValue holder = RecipeValue::Object{{"p", pair}};
        const std::optional<std::array<double, 2>> p = painter.point(holder, "p", {0, 0});
        if (!p) {
            return std::nullopt;
        }
        if (first) {
            cairo_move_to(cairo, (*p)[0], (*p)[1]);
            first = false;
        } else {
            cairo_line_to(cairo, (*p)[0], (*p)[1]);
        }
        minX = std::min(minX, (*p)[0]);
        minY = std::min(minY, (*p)[1]);
        maxX = std::max(maxX, (*p)[0]);
        maxY = std::max(maxY, (*p)[1]);
    }
    // Covers the points alone, without the width of a stroke. Points on a horizontal line give
    // height 0.
    return Box{minX, minY, maxX - minX, maxY - minY};
}

bool drawPolygon(Painter& painter, cairo_t* cairo, const RecipeValue& layer, bool closed) {
    const std::optional<Box> bounds = pathOfPoints(painter, cairo, layer);
    if (!bounds) {
        return false;
    }
    // The only difference between "polygon" and "line": an open path gets no stroke from its last
    // point back to the first.
    if (closed) {
        cairo_close_path(cairo);
    }
    return painter.fillAndStroke(cairo, layer, *bounds);
}

bool drawStar(Painter& painter, cairo_t* cairo, const RecipeValue& layer) {
    const std::optional<std::array<double, 2>> centre = painter.point(layer, "c", {0, 0});
    const std::optional<double> tips = painter.number(layer, "n", 5);
    const std::optional<double> outer = painter.number(layer, "r", 20);
    const std::optional<double> innerRatio = painter.number(layer, "inner", 0.45);
    const std::optional<double> rotation = painter.number(layer, "rotate", 0);
    if (!centre || !tips || !outer || !innerRatio || !rotation) {
        return false;
    }
    // Each tip is followed by an inner corner, so 5 tips make 10 vertices.
    const int count = static_cast<int>(*tips) * 2;
    for (int i = 0; i < count; ++i) {
        // Even vertices are tips. With the defaults they lie 20 from the centre and the inner
        // corners 20 * 0.45 = 9.
        const double radius = i % 2 == 0 ? *outer : *outer * *innerRatio;
        // Subtracting 90 puts the first tip straight up in cairo's default axes, where y grows
        // downwards. Five tips give steps of 36 degrees, so tips are 72 degrees apart.
        const double angle = (*rotation - 90 + 180.0 * i / *tips) * kRadiansPerDegree;
        const double x = (*centre)[0] + radius * std::cos(angle);
        const double y = (*centre)[1] + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cairo, x, y);
        } else {
            cairo_line_to(cairo, x, y);
        }
    }
    cairo_close_path(cairo);
    // The square around the outer circle, even where no tip touches its sides.
    return painter.fillAndStroke(
        cairo, layer, Box{(*centre)[0] - *outer, (*centre)[1] - *outer, 2 * *outer, 2 * *outer});
}

bool drawRays(Painter& painter, cairo_t* cairo, const RecipeValue& layer) {
    const std::optional<std::array<double, 2>> centre = painter.point(layer, "c", {0, 0});
    const std::optional<double> count = painter.number(layer, "n", 12);
    const std::optional<double> radius = painter.number(layer, "r", 100);
    const std::optional<double> inner = painter.number(layer, "innerR", 0);
    const std::optional<double> spread = painter.number(layer, "spread", 0.5);
    const std::optional<double> rotation = painter.number(layer, "rotate", 0);
    if (!centre || !count || !radius || !inner || !spread || !rotation) {
        return false;
    }
    const double step = 360.0 / *count;
    for (int i = 0; i < static_cast<int>(*count); ++i) {
        // A ray fills the `spread` share of its step and is centred on it. With the defaults the
        // step is 30 degrees and a ray is 15 wide, so the first runs from -97.5 to -82.5 around
        // straight up.
        const double from = (*rotation - 90 + i * step - step * *spread / 2) * kRadiansPerDegree;
        const double to = (*rotation - 90 + i * step + step * *spread / 2) * kRadiansPerDegree;
        // Starts at one inner corner; cairo_arc() adds the line out to the rim, and the path
        // returns to the other inner corner. With "innerR" 0 both corners meet in the centre and
        // the ray is a wedge.
        cairo_move_to(cairo, (*centre)[0] + *inner * std::cos(from),
                      (*centre)[1] + *inner * std::sin(from));
        cairo_arc(cairo, (*centre)[0], (*centre)[1], *radius, from, to);
        cairo_line_to(cairo, (*centre)[0] + *inner * std::cos(to),
                      (*centre)[1] + *inner * std::sin(to));
        cairo_close_path(cairo);
    }
    return painter.fillAndStroke(
        cairo, layer,
        Box{(*centre)[0] - *radius, (*centre)[1] - *radius, 2 * *radius, 2 * *radius});
}

bool drawRing(Painter& painter, cairo_t* cairo, const RecipeValue& layer) {
    const std::optional<std::array<double, 2>> centre = painter.point(layer, "c", {0, 0});
    const std::optional<double> radius = painter.number(layer, "r", 20);
    const std::optional<double> from = painter.number(layer, "from", 0);
    const std::optional<double> to = painter.number(layer, "to", 360);
    if (!centre || !radius || !from || !to) {
        return false;
    }
    // Without a new sub-path, cairo_arc() would first draw a line from a current point left on the
    // context.
    cairo_new_sub_path(cairo);
    // 0 degrees is at the top and angles grow clockwise in the default axes. Cairo raises an end
    // angle below the start by full turns, so from 270 to 90 runs over the top. The arc is not
    // closed, so a stroked part of a ring gets no chord.
    cairo_arc(cairo, (*centre)[0], (*centre)[1], *radius, (*from - 90) * kRadiansPerDegree,
              (*to - 90) * kRadiansPerDegree);
    return painter.fillAndStroke(
        cairo, layer,
        Box{(*centre)[0] - *radius, (*centre)[1] - *radius, 2 * *radius, 2 * *radius});
}

bool drawGlow(Painter& painter, cairo_t* cairo, const RecipeValue& layer) {
    const std::optional<std::array<double, 2>> centre = painter.point(layer, "c", {0, 0});
    const std::optional<double> radius = painter.number(layer, "r", 20);
    const RecipeValue* colorValue = layer.find("color");
    const std::optional<Rgba> glow =
        painter.color(colorValue ? *colorValue : RecipeValue("#ffffff"));
    if (!centre || !radius || !glow) {
        return false;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_radial((*centre)[0], (*centre)[1], 0,
                                                           (*centre)[0], (*centre)[1], *radius);
    cairo_pattern_add_color_stop_rgba(pattern, 0, glow->red, glow->green, glow->blue, glow->alpha);
    // A straight fade would still have 65% of the alpha here; 55% makes the light gather in the
    // centre.
    cairo_pattern_add_color_stop_rgba(pattern, 0.35, glow->red, glow->green, glow->blue,
                                      glow->alpha * 0.55);
    // Fades to alpha 0 exactly at the radius of the circle filled below, so no rim shows.
    cairo_pattern_add_color_stop_rgba(pattern, 1, glow->red, glow->green, glow->blue, 0);
    cairo_set_source(cairo, pattern);
    cairo_arc(cairo, (*centre)[0], (*centre)[1], *radius, 0, 2 * std::numbers::pi);
    cairo_fill(cairo);
    // The context holds its own reference to the source; this gives up the one from creation.
    cairo_pattern_destroy(pattern);
    return true;
}

// A soft white highlight over the upper part of a rounded box: the glassy look of buttons.
bool drawGloss(Painter& painter, cairo_t* cairo, const RecipeValue& layer) {
    const std::optional<Box> area = painter.box(layer);
    const std::optional<double> radius = painter.number(layer, "r", 0);
    const std::optional<double> strength = painter.number(layer, "strength", 0.45);
    const std::optional<double> part = painter.number(layer, "part", 0.5);
    if (!area || !radius || !strength || !part) {
        return false;
    }
    // A clip can only shrink, so the save and restore keep it from cutting off later layers.
    cairo_save(cairo);
    ShapeLayers::roundedRectangle(cairo, *area, *radius);
    // Keeps the plain rectangle filled below inside the rounded corners. cairo_clip() also uses up
    // the path, leaving the rectangle to start afresh.
    cairo_clip(cairo);
    // A box 40 high with the default part ends its highlight 20 below the top.
    const double bottom = area->y + area->height * *part;
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, area->y, 0, bottom);
    cairo_pattern_add_color_stop_rgba(pattern, 0, 1, 1, 1, *strength);
    // Ends at a tenth of the strength, not at 0, so the highlight keeps a faint lower edge: 0.045
    // with the default 0.45.
    cairo_pattern_add_color_stop_rgba(pattern, 1, 1, 1, 1, *strength * 0.1);
    cairo_set_source(cairo, pattern);
    cairo_rectangle(cairo, area->x, area->y, area->width, bottom - area->y);
    cairo_fill(cairo);
    cairo_pattern_destroy(pattern);
    cairo_restore(cairo);
    return true;
}

// A fixed xorshift generator: the same seed gives the same sparkles on every machine.
class SeededRandom {
public:
    // A state of 0 would stay 0 through every shift and xor, so that seed is replaced by a fixed
    // constant.
    explicit SeededRandom(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    double next() {
        // These three shifts are a known full-period set: the state passes through all nonzero
        // 32-bit values before it repeats and never reaches 0.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^32 keeps the result above 0 and below 1.
        return static_cast<double>(state_) / 4294967296.0;
    }

private:
    std::uint32_t state_;
};

bool drawSparkles(Painter& painter, cairo_t* cairo, const RecipeValue& layer) {
    const std::optional<Box> area = painter.box(layer);
    const std::optional<double> count = painter.number(layer, "count", 40);
    const std::optional<double> seed = painter.number(layer, "seed", 1);
    const std::optional<double> smallest = painter.number(layer, "min", 1);
    const std::optional<double> largest = painter.number(layer, "max", 3);
    const RecipeValue* colorValue = layer.find("color");
    const std::optional<Rgba> sparkle =
        painter.color(colorValue ? *colorValue : RecipeValue("#ffffff/0.8"));
    if (!area || !count || !seed || !smallest || !largest || !sparkle) {
        return false;
    }
    SeededRandom random(static_cast<std::uint32_t>(*seed));
    for (int i = 0; i < static_cast<int>(*count); ++i) {
        // Each sparkle draws four numbers in a fixed order: x, y, radius, alpha. Reordering these
        // lines or adding a draw changes the pictures of existing seeds, while a higher count
        // keeps the earlier sparkles and adds new ones.
        const double x = area->x + random.next() * area->width;
        const double y = area->y + random.next() * area->height;
        const double radius = *smallest + random.next() * (*largest - *smallest);
        // Between 35% and 100% of the colour's alpha: the default 0.8 gives 0.28 to 0.8.
        const double alpha = sparkle->alpha * (0.35 + 0.65 * random.next());
        // The fade reaches twice the radius, so a sparkle centred near the edge of the box spills
        // over it.
        cairo_pattern_t* pattern = cairo_pattern_create_radial(x, y, 0, x, y, radius * 2);
        cairo_pattern_add_color_stop_rgba(pattern, 0, sparkle->red, sparkle->green, sparkle->blue,
                                          alpha);
        cairo_pattern_add_color_stop_rgba(pattern, 1, sparkle->red, sparkle->green, sparkle->blue,
                                          0);
        cairo_set_source(cairo, pattern);
        cairo_arc(cairo, x, y, radius * 2, 0, 2 * std::numbers::pi);
        cairo_fill(cairo);
        cairo_pattern_destroy(pattern);
    }
    return true;
}

}  // namespace

bool ShapeLayers::handles(const std::string& type) {
    // Must match the branches of draw(): a type added only here would come out as sparkles.
    static const char* const kTypes[] = {"rect", "ellipse", "polygon", "line",  "star",
                                         "rays", "ring",    "glow",    "gloss", "sparkles"};
    return std::find_if(std::begin(kTypes), std::end(kTypes),
                        [&type](const char* known) { return type == known; }) != std::end(kTypes);
}

bool ShapeLayers::draw(Painter& painter, cairo_t* cairo, const RecipeValue& layer,
                       const std::string& type) {
    if (type == "rect")
        return drawRect(painter, cairo, layer);
    if (type == "ellipse")
        return drawEllipse(painter, cairo, layer);
    if (type == "polygon")
        return drawPolygon(painter, cairo, layer, true);
    if (type == "line")
        return drawPolygon(painter, cairo, layer, false);
    if (type == "star")
        return drawStar(painter, cairo, layer);
    if (type == "rays")
        return drawRays(painter, cairo, layer);
    if (type == "ring")
        return drawRing(painter, cairo, layer);
    if (type == "glow")
        return drawGlow(painter, cairo, layer);
    if (type == "gloss")
        return drawGloss(painter, cairo, layer);
    return drawSparkles(painter, cairo, layer);
}

void ShapeLayers::roundedRectangle(cairo_t* cairo, const Box& area, double radius) {
    // At most half the shorter side, or the corner arcs would overlap: a 100 by 30 box with radius
    // 20 gets 15 and has round ends. A negative radius becomes 0.
    const double r = std::max(0.0, std::min(radius, std::min(area.width, area.height) / 2));
    if (r <= 0) {
        cairo_rectangle(cairo, area.x, area.y, area.width, area.height);
        return;
    }
    const double right = area.x + area.width;
    const double bottom = area.y + area.height;
    cairo_new_sub_path(cairo);
    // Goes clockwise from the top right corner. cairo_arc() joins each corner to the one before
    // with a straight line, which makes the right, bottom and left sides; closing the path adds
    // the top.
    cairo_arc(cairo, right - r, area.y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cairo, right - r, bottom - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cairo, area.x + r, bottom - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cairo, area.x + r, area.y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cairo);
}

}  // namespace contentgen

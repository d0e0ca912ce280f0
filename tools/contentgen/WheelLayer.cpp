/*
 * Paints a wheel in two passes: first the filled and outlined sectors, then the labels, so that no
 * sector covers a text. Colours go through the painter, and each label is handed to the text
 * renderer as a small text layer built on the spot. Both passes use the same sector angle, but
 * they measure it from different axes.
 */
#include "tools/contentgen/WheelLayer.h"

#include <cmath>
#include <numbers>

#include "tools/contentgen/Painter.h"
#include "tools/contentgen/TextRenderer.h"

namespace contentgen {

bool WheelLayer::draw(Painter& painter, cairo_t* cairo, const RecipeValue& layer) {
    const std::optional<std::array<double, 2>> centre =
        painter.point(layer, "c", {painter.canvas().width / 2, painter.canvas().height / 2});
    const std::optional<double> radius = painter.number(layer, "r", 100);
    const std::optional<double> count = painter.number(layer, "n", 12);
    const RecipeValue* colors = layer.find("colors");
    const RecipeValue* labels = layer.find("labels");
    if (!centre || !radius || !count || !colors || !colors->isArray() ||
        colors->asArray().empty()) {
        return painter.fail("a wheel needs \"c\", \"r\", \"n\" and \"colors\"");
    }
    const int sectors = static_cast<int>(*count);
    const double step = 2 * std::numbers::pi / sectors;
    const double cx = (*centre)[0];
    const double cy = (*centre)[1];
    // The bounding square of the whole wheel, passed for each sector so that fills refer to one
    // common area and not to the single slice.
    const Box area{cx - *radius, cy - *radius, 2 * *radius, 2 * *radius};
    for (int k = 0; k < sectors; ++k) {
        // Clockwise from the top: -90 degrees in cairo's angle, growing clockwise.
        const double from = -std::numbers::pi / 2 + k * step;
        cairo_move_to(cairo, cx, cy);
        cairo_arc(cairo, cx, cy, *radius, from, from + step);
        cairo_close_path(cairo);
        // Colours repeat when there are fewer than sectors: with 3 colours, sector 4 takes colour
        // 1.
        const RecipeValue& fill =
            colors->asArray()[static_cast<std::size_t>(k) % colors->asArray().size()];
        if (!painter.setSource(cairo, fill, area)) {
            return false;
        }
        // Keeps the path so the same outline can be stroked; the stroke then clears it for the
        // next sector. The outer arcs of these strokes together form the rim.
        cairo_fill_preserve(cairo);
        const RecipeValue* divider = layer.find("divider");
        if (!painter.setSource(cairo, divider ? *divider : RecipeValue("#ffe7a0"), area)) {
            return false;
        }
        cairo_set_line_width(cairo, 2);
        cairo_stroke(cairo);
    }
    if (labels && labels->isArray()) {
        const RecipeValue* style = layer.find("label");
        for (int k = 0; k < sectors && k < static_cast<int>(labels->asArray().size()); ++k) {
            // The middle of the sector, measured from straight up because the label is moved along
            // negative y after the rotation. With 12 sectors, label 0 sits at 15 degrees.
            const double angle = (k + 0.5) * step;
            cairo_save(cairo);
            cairo_translate(cairo, cx, cy);
            cairo_rotate(cairo, angle);
            // Written along the radius, reading outwards from the hub.
            cairo_translate(cairo, 0, -*radius * 0.64);
            cairo_rotate(cairo, -std::numbers::pi / 2);
            // A fresh copy of the "label" style per sector; text, position and width limit below
            // replace any the style sets.
            RecipeValue text =
                style && style->isObject() ? *style : RecipeValue(RecipeValue::Object{});
            text.asObject().insert_or_assign("text",
                                             labels->asArray()[static_cast<std::size_t>(k)]);
            text.asObject().insert_or_assign("c", RecipeValue::Array{0.0, 0.0});
            text.asObject().insert_or_assign("maxWidth", *radius * 0.5);
            const bool drawn = painter.text().draw(painter, cairo, text, "text");
            // Restored before the result is tested, so a failed label does not leave the wheel's
            // rotation on the context.
            cairo_restore(cairo);
            if (!drawn) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace contentgen

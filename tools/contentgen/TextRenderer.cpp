/*
 * Draws text, single emoji and rows of separate characters onto a cairo picture through Pango
 * layouts. Text and character rows share one line-drawing routine, which shrinks the font to fit,
 * turns the layout into a path and then strokes and fills it. Emoji take a different path: they
 * are shown as glyphs and scaled by the cairo matrix. A small private surface serves to check for
 * missing glyphs without a picture at hand.
 */
#include "tools/contentgen/TextRenderer.h"

#include <algorithm>
#include <numbers>

#include "tools/contentgen/Family.h"
#include "tools/contentgen/Painter.h"

namespace contentgen {
namespace {

// Emoji are laid out at this fixed size and brought to the wanted size by scaling.
constexpr double kEmojiNominalSize = 100;

PangoWeight weightNamed(const std::string& name) {
    if (name == "thin")
        return PANGO_WEIGHT_THIN;
    if (name == "light")
        return PANGO_WEIGHT_LIGHT;
    if (name == "medium")
        return PANGO_WEIGHT_MEDIUM;
    if (name == "bold")
        return PANGO_WEIGHT_BOLD;
    if (name == "black")
        return PANGO_WEIGHT_HEAVY;
    // Unlisted names fall back to normal weight without an error, as unlisted fonts fall back to
    // sans below.
    return PANGO_WEIGHT_NORMAL;
}

std::string familyNamed(const std::string& name) {
    if (name == "emoji")
        return "Noto Color Emoji";
    if (name == "serif")
        return "Noto Serif CJK SC";
    return "Noto Sans CJK SC";
}

// Unhinted outlines and metrics: the layout is the same at every scale, so "hd" and "fhd"
// pictures differ only in resolution.
void useScaleIndependentFonts(cairo_t* cairo, PangoLayout* layout) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // The options belong to the layout's context, so the layout has to be updated afterwards to
    // take them up.
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    pango_cairo_update_layout(cairo, layout);
}

}  // namespace

// The context is built from the surface, so the surface must be declared first in the class:
// members are initialized in declaration order, not in the order written here.
TextRenderer::TextRenderer()
    : measureSurface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4)),
      measureContext_(cairo_create(measureSurface_)) {}

TextRenderer::~TextRenderer() {
    cairo_destroy(measureContext_);
    cairo_surface_destroy(measureSurface_);
}

// The caller owns the returned layout and must release it with g_object_unref on every way out.
PangoLayout* TextRenderer::layoutFor(cairo_t* cairo, const std::string& text,
                                     const std::string& family, PangoWeight weight, double size) {
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    useScaleIndependentFonts(cairo, layout);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, family.c_str());
    pango_font_description_set_weight(description, weight);
    // An absolute size is in drawing units rather than points, so no screen resolution enters into
    // it. Pango counts in fractions of PANGO_SCALE (1024): size 24 is passed as 24576.
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// Returns how many characters found no glyph, so 0 means the text can be shown.
int TextRenderer::unknownGlyphs(const std::string& text, bool emoji) {
    PangoLayout* layout = layoutFor(measureContext_, text, familyNamed(emoji ? "emoji" : "sans"),
                                    PANGO_WEIGHT_NORMAL, 40);
    const int unknown = pango_layout_get_unknown_glyphs_count(layout);
    g_object_unref(layout);
    return unknown;
}

bool TextRenderer::draw(Painter& painter, cairo_t* cairo, const RecipeValue& layer,
                        const std::string& type) {
    if (type == "emoji") {
        return drawEmoji(painter, cairo, layer);
    }
    if (type == "glyphs") {
        return drawGlyphs(painter, cairo, layer);
    }
    // Any type other than the two above is treated as text.
    return drawText(painter, cairo, layer);
}

bool TextRenderer::drawText(Painter& painter, cairo_t* cairo, const RecipeValue& layer) {
    const RecipeValue* text = layer.find("text");
    if (!text || !(text->isString() || text->isNumber())) {
        return painter.fail(
            "a text layer needs \"text\" (a string, or en/zh in a \"lang\" picture)");
    }
    const std::optional<std::array<double, 2>> centre =
        painter.point(layer, "c", {painter.canvas().width / 2, painter.canvas().height / 2});
    // Zero, the default, means no width limit.
    const std::optional<double> maxWidth = painter.number(layer, "maxWidth", 0);
    if (!centre || !maxWidth) {
        return false;
    }
    return drawLine(painter, cairo, layer, Family::textOf(*text), (*centre)[0], (*centre)[1],
                    *maxWidth);
}

bool TextRenderer::drawLine(Painter& painter, cairo_t* cairo, const RecipeValue& layer,
                            const std::string& text, double x, double y, double maxWidth) {
    // Not const, because the fitting loop below lowers it by 5 percent per attempt. The outline
    // and the letter spacing keep their size.
    std::optional<double> size = painter.number(layer, "size", 24);
    const std::optional<double> outlineWidth = painter.number(layer, "outlineWidth", 0);
    const std::optional<double> letterSpacing = painter.number(layer, "spacing", 0);
    if (!size || !outlineWidth || !letterSpacing) {
        return false;
    }
    const std::string family = familyNamed(layer.stringOr("font", "sans"));
    const PangoWeight weight = weightNamed(layer.stringOr("weight", "bold"));
    PangoLayout* layout = nullptr;
    PangoRectangle ink{};
    PangoRectangle logical{};
    // Shrinks the font until the text fits `maxWidth`, so long translations stay inside.
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Each attempt builds a new layout, so the previous one is released first. The one that
        // ends the loop stays alive for drawing.
        if (layout) {
            g_object_unref(layout);
        }
        layout = layoutFor(cairo, text, family, weight, *size);
        if (*letterSpacing != 0) {
            PangoAttrList* attributes = pango_attr_list_new();
            pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(
                                                   static_cast<int>(*letterSpacing * PANGO_SCALE)));
            // The layout takes its own reference to the list, so ours is dropped right after. The
            // attribute itself already belongs to the list.
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
        }
        pango_layout_get_extents(layout, &ink, &logical);
        // The outline sticks out on both sides and counts towards the fit. Text 200 wide with an
        // outline of 3 and a limit of 190 measures 206, then about 196, then 186.5, which fits at
        // the third attempt.
        const double width = static_cast<double>(logical.width) / PANGO_SCALE + 2 * *outlineWidth;
        if (maxWidth <= 0 || width <= maxWidth) {
            break;
        }
        *size *= 0.95;
    }
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    // Centred vertically on the ink, which looks right for capitals and CJK alike.
    const double inkTop = static_cast<double>(ink.y) / PANGO_SCALE;
    const double inkHeight = static_cast<double>(ink.height) / PANGO_SCALE;
    const std::string align = layer.stringOr("align", "center");
    // The x given is the left edge, right edge or middle of the text, depending on the alignment:
    // for x 100 and width 60 the text starts at 100, 40 or 70.
    const double left = align == "left" ? x : align == "right" ? x - width : x - width / 2;
    // The ink begins some way below the layout's top, which has to be taken off. With y 50, ink
    // top 8 and ink height 20, the layout starts at 32 and the ink spans 40 to 60.
    const double top = y - inkTop - inkHeight / 2;
    cairo_move_to(cairo, left, top);
    // The outlines become part of cairo's current path, so the layout is no longer needed after
    // this.
    pango_cairo_layout_path(cairo, layout);
    g_object_unref(layout);
    // Outline and fill get the same box, so a paint that depends on the area lines up in both.
    const Box area{left, y - inkHeight / 2, width, inkHeight};
    if (const RecipeValue* outline = layer.find("outline"); outline && *outlineWidth > 0) {
        if (!painter.setSource(cairo, *outline, area)) {
            return false;
        }
        // A stroke is centred on the path, so half of it falls inside the letters. Doubling the
        // width leaves the full outline width visible outside once the fill covers the inner half.
        cairo_set_line_width(cairo, 2 * *outlineWidth);
        cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
        // Preserving the path matters: a plain stroke would clear it and leave nothing to fill.
        cairo_stroke_preserve(cairo);
    }
    const RecipeValue* fill = layer.find("fill");
    if (!painter.setSource(cairo, fill ? *fill : RecipeValue("#ffffff"), area)) {
        return false;
    }
    cairo_fill(cairo);
    return true;
}

bool TextRenderer::drawEmoji(Painter& painter, cairo_t* cairo, const RecipeValue& layer) {
    const RecipeValue* glyph = layer.find("glyph");
    if (!glyph || !glyph->isString()) {
        return painter.fail("an emoji layer needs \"glyph\"");
    }
    const std::optional<std::array<double, 2>> centre =
        painter.point(layer, "c", {painter.canvas().width / 2, painter.canvas().height / 2});
    const std::optional<double> size = painter.number(layer, "size", 64);
    const std::optional<double> rotation = painter.number(layer, "rotate", 0);
    if (!centre || !size || !rotation) {
        return false;
    }
    PangoLayout* layout = layoutFor(cairo, glyph->asString(), familyNamed("emoji"),
                                    PANGO_WEIGHT_NORMAL, kEmojiNominalSize);
    // Checked before drawing, because a missing emoji would otherwise show up as a placeholder box
    // in the picture.
    if (pango_layout_get_unknown_glyphs_count(layout) > 0) {
        g_object_unref(layout);
        return painter.fail("emoji '" + glyph->asString() + "' is missing from the emoji font");
    }
    PangoRectangle ink{};
    pango_layout_get_extents(layout, &ink, nullptr);
    const double inkWidth = static_cast<double>(ink.width) / PANGO_SCALE;
    const double inkHeight = static_cast<double>(ink.height) / PANGO_SCALE;
    // Guards the division below against a glyph without any ink.
    if (inkWidth <= 0 || inkHeight <= 0) {
        g_object_unref(layout);
        return painter.fail("emoji '" + glyph->asString() + "' has no picture in the font");
    }
    // The longer side of the ink gets the requested size: ink of 125 by 100 at size 64 gives a
    // factor of 0.512 and a picture of 64 by 51.2.
    const double factor = *size / std::max(inkWidth, inkHeight);
    cairo_save(cairo);
    // Cairo applies these steps to the glyph in reverse order: its ink centre moves to the origin,
    // then it is scaled, rotated (degrees turned into radians) and moved to the target. The emoji
    // therefore turns about its own middle.
    cairo_translate(cairo, (*centre)[0], (*centre)[1]);
    cairo_rotate(cairo, *rotation * std::numbers::pi / 180.0);
    cairo_scale(cairo, factor, factor);
    cairo_translate(cairo, -(static_cast<double>(ink.x) / PANGO_SCALE + inkWidth / 2),
                    -(static_cast<double>(ink.y) / PANGO_SCALE + inkHeight / 2));
    // The layout was made under the old matrix and has to be matched to the new one before it is
    // shown.
    pango_cairo_update_layout(cairo, layout);
    cairo_move_to(cairo, 0, 0);
    pango_cairo_show_layout(cairo, layout);
    cairo_restore(cairo);
    g_object_unref(layout);
    return true;
}

bool TextRenderer::drawGlyphs(Painter& painter, cairo_t* cairo, const RecipeValue& layer) {
    const std::string chars = layer.stringOr("chars", "0123456789");
    const std::optional<std::array<double, 2>> cell = painter.point(layer, "cell", {20, 26});
    if (!cell) {
        return false;
    }
    // Each character is drawn on its own: the strings here are ASCII.
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // The middle of the cell: with cells 20 wide, the character at index 3 is placed at x 70.
        const double x = (*cell)[0] * (static_cast<double>(i) + 0.5);
        // The cell width is the limit, so each character is shrunk on its own and a wide one may
        // end up smaller than its neighbours.
        if (!drawLine(painter, cairo, layer, std::string(1, chars[i]), x, (*cell)[1] / 2,
                      (*cell)[0])) {
            return false;
        }
    }
    return true;
}

}  // namespace contentgen

/*
 * Walks a recipe's tree of layers and draws it with cairo into a raster. Each layer passes through
 * drawLayer, which deals with shadow and alpha before drawLayerBody picks a drawer by type; groups
 * and templates come back to drawLayers through drawInBox, with a canvas of their own. Numbers may
 * be expressions over the size of the current canvas, so the same layer can come out differently
 * in another box. A failure travels up as false or nullopt, while its first message waits in
 * error_ until paint hands it to the caller.
 */
#include "tools/contentgen/Painter.h"

#include <cmath>
#include <numbers>

#include "tools/contentgen/Family.h"
#include "tools/contentgen/Mascot.h"
#include "tools/contentgen/ShadowEffect.h"
#include "tools/contentgen/ShapeLayers.h"
#include "tools/contentgen/TextRenderer.h"
#include "tools/contentgen/WheelLayer.h"

namespace contentgen {
namespace {

// Bounds the recursion of drawTemplate, so a template that uses itself ends in an error and not in
// a stack overflow.
constexpr int kMaxTemplateDepth = 16;

// A stop is a colour (stops spread evenly) or [offset, colour].
double stopOffset(const RecipeValue& stop, std::size_t index, std::size_t count) {
    if (stop.isArray() && stop.asArray().size() == 2 && stop.asArray()[0].isNumber()) {
        return stop.asArray()[0].asNumber();
    }
    // The spread counts every stop, also those with an offset of their own: three plain colours
    // land on 0, 0.5 and 1. The test on count keeps a single stop from dividing by zero.
    return count > 1 ? static_cast<double>(index) / static_cast<double>(count - 1) : 0;
}

}  // namespace

// All three are held by reference and must outlive the painter.
Painter::Painter(const Palette& palette, const Templates& templates, TextRenderer& text)
    : palette_(palette), templates_(templates), text_(text) {}

// The error, scale and canvas are members reset here, so one painter can draw pictures one after
// another but not on two threads at once.
std::optional<Raster> Painter::paint(const PictureRecipe& recipe, double scale,
                                     std::string& error) {
    error_.clear();
    scale_ = scale;
    canvas_ = Box{0, 0, recipe.width, recipe.height};
    // Only the raster is measured in pixels; the canvas stays in points. A 100 by 50 picture at
    // scale 2 gets 200 by 100 pixels, and cairo_scale below lets the layers go on drawing in
    // points.
    const int pixelsWide = static_cast<int>(std::lround(recipe.width * scale));
    const int pixelsHigh = static_cast<int>(std::lround(recipe.height * scale));
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        error = recipe.origin + ": picture '" + recipe.name + "' has no size";
        return std::nullopt;
    }
    Raster raster(pixelsWide, pixelsHigh);
    cairo_t* cairo = cairo_create(raster.surface());
    cairo_scale(cairo, scale, scale);
    const bool drawn = drawLayers(cairo, recipe.layers);
    // Released before the result is looked at, so that the failing path frees the context too.
    cairo_destroy(cairo);
    if (!drawn) {
        error = recipe.origin + ": picture '" + recipe.name + "': " + error_;
        return std::nullopt;
    }
    return raster;
}

bool Painter::fail(const std::string& message) {
    // The first message wins, so a caller further up may fail again without hiding the cause. The
    // false result lets a bool method report and leave in one statement.
    if (error_.empty()) {
        error_ = message;
    }
    return false;
}

std::optional<double> Painter::evaluate(const std::string& text) {
    // The variables are the size of the current canvas, not of the whole picture: "=w" gives 200
    // on a picture 200 wide, but 80 inside a group 80 wide. The leading '=' is optional and is cut
    // off first.
    const Expression::Variables variables{{"w", canvas_.width}, {"h", canvas_.height}};
    std::string error;
    const std::string_view expression = !text.empty() && text.front() == '='
                                            ? std::string_view(text).substr(1)
                                            : std::string_view(text);
    const std::optional<double> value = Expression::evaluate(expression, variables, error);
    if (!value) {
        fail(error);
    }
    return value;
}

// A missing member gives the fallback and is no error. Nullopt means that error_ has been set, so
// callers must test the result itself and not its value, as 0 is a valid number.
std::optional<double> Painter::number(const RecipeValue& layer, std::string_view key,
                                      double fallback) {
    const RecipeValue* member = layer.find(key);
    if (!member) {
        return fallback;
    }
    if (member->isNumber()) {
        return member->asNumber();
    }
    if (member->isString()) {
        return evaluate(member->asString());
    }
    fail("\"" + std::string(key) + "\" must be a number or an expression");
    return std::nullopt;
}

std::optional<std::array<double, 2>> Painter::point(const RecipeValue& layer, std::string_view key,
                                                    std::array<double, 2> fallback) {
    const RecipeValue* member = layer.find(key);
    if (!member) {
        return fallback;
    }
    if (!member->isArray() || member->asArray().size() != 2) {
        fail("\"" + std::string(key) + "\" must be [x, y]");
        return std::nullopt;
    }
    // Wrapping the elements as named members lets number read them, so each coordinate may be an
    // expression and an error message names the axis.
    RecipeValue pair =
        RecipeValue::Object{{"x", member->asArray()[0]}, {"y", member->asArray()[1]}};
    const std::optional<double> x = number(pair, "x", 0);
    const std::optional<double> y = number(pair, "y", 0);
    if (!x || !y) {
        return std::nullopt;
    }
    return std::array<double, 2>{*x, *y};
}

std::optional<Box> Painter::box(const RecipeValue& layer) {
    const RecipeValue* member = layer.find("box");
    // Without a "box" the layer covers the whole current canvas.
    Box area{0, 0, canvas_.width, canvas_.height};
    if (member) {
        if (!member->isArray() || member->asArray().size() != 4) {
            fail("\"box\" must be [x, y, w, h]");
            return std::nullopt;
        }
        const RecipeValue::Array& values = member->asArray();
        RecipeValue fields = RecipeValue::Object{
            {"x", values[0]}, {"y", values[1]}, {"w", values[2]}, {"h", values[3]}};
        const std::optional<double> x = number(fields, "x", 0);
        const std::optional<double> y = number(fields, "y", 0);
        const std::optional<double> w = number(fields, "w", 0);
        const std::optional<double> h = number(fields, "h", 0);
        if (!x || !y || !w || !h) {
            return std::nullopt;
        }
        area = Box{*x, *y, *w, *h};
    }
    const std::optional<double> inset = number(layer, "inset", 0);
    if (!inset) {
        return std::nullopt;
    }
    // The inset moves all four sides inwards, with or without a "box": [10, 10, 100, 50] with
    // inset 5 becomes x 15, y 15, width 90, height 40. A negative inset makes the area larger.
    area.x += *inset;
    area.y += *inset;
    area.width -= 2 * *inset;
    area.height -= 2 * *inset;
    return area;
}

std::optional<Rgba> Painter::color(const RecipeValue& value) {
    if (!value.isString()) {
        fail("a colour must be a string");
        return std::nullopt;
    }
    std::string error;
    const std::optional<Rgba> resolved = palette_.resolve(value.asString(), error);
    if (!resolved) {
        fail(error);
    }
    return resolved;
}

// Every failing path returns before the context is touched, so on false the earlier source is
// still in place. Gradients are laid out in the coordinates of `area`, which must match the
// context's current transformation.
bool Painter::setSource(cairo_t* cairo, const RecipeValue& fill, const Box& area) {
    if (fill.isString()) {
        const std::optional<Rgba> solid = color(fill);
        if (!solid) {
            return false;
        }
        cairo_set_source_rgba(cairo, solid->red, solid->green, solid->blue, solid->alpha);
        return true;
    }
    const RecipeValue* linear = fill.find("linear");
    const RecipeValue* radial = fill.find("radial");
    // When a fill has both keys, "linear" wins and "radial" is ignored.
    const RecipeValue* stops = linear ? linear : radial;
    if (!stops || !stops->isArray() || stops->asArray().size() < 2) {
        return fail("a fill is a colour, {\"linear\": [...]} or {\"radial\": [...]}");
    }
    cairo_pattern_t* pattern = nullptr;
    if (linear) {
        const std::optional<double> angle = number(fill, "angle", 0);
        if (!angle) {
            return false;
        }
        // Angle 0 runs top to bottom; 90 left to right.
        const double radians = *angle * std::numbers::pi / 180.0;
        const double cx = area.x + area.width / 2;
        const double cy = area.y + area.height / 2;
        // In an area 100 wide and 40 high, angle 0 gives dx 0 and dy 20, from the top edge to the
        // bottom edge; angle 90 gives dx 50 and dy about 0, from the left edge to the right.
        const double dx = std::sin(radians) * area.width / 2;
        const double dy = std::cos(radians) * area.height / 2;
        pattern = cairo_pattern_create_linear(cx - dx, cy - dy, cx + dx, cy + dy);
    } else {
        const std::optional<std::array<double, 2>> centre = point(fill, "c", {0.5, 0.5});
        const std::optional<double> radius = number(fill, "r", 0.5);
        if (!centre || !radius) {
            return false;
        }
        // The centre is a fraction of each side and the radius a fraction of the longer one. With
        // the defaults, a 200 by 100 area at the origin gets centre 100, 50 and radius 100.
        const double cx = area.x + (*centre)[0] * area.width;
        const double cy = area.y + (*centre)[1] * area.height;
        pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy,
                                              *radius * std::max(area.width, area.height));
    }
    const RecipeValue::Array& list = stops->asArray();
    for (std::size_t index = 0; index < list.size(); ++index) {
        const RecipeValue& stop = list[index];
        // Anything but a pair is taken as the colour itself, and color rejects it unless it is a
        // string.
        const RecipeValue& colorValue =
            stop.isArray() && stop.asArray().size() == 2 ? stop.asArray()[1] : stop;
        const std::optional<Rgba> stopColor = color(colorValue);
        if (!stopColor) {
            // The pattern still belongs to this method here, so leaving early has to release it.
            cairo_pattern_destroy(pattern);
            return false;
        }
        cairo_pattern_add_color_stop_rgba(pattern, stopOffset(stop, index, list.size()),
                                          stopColor->red, stopColor->green, stopColor->blue,
                                          stopColor->alpha);
    }
    cairo_set_source(cairo, pattern);
    // The context took its own reference in cairo_set_source, so the gradient lives on after this
    // one is dropped.
    cairo_pattern_destroy(pattern);
    return true;
}

bool Painter::fillAndStroke(cairo_t* cairo, const RecipeValue& layer, const Box& area) {
    const RecipeValue* fill = layer.find("fill");
    const RecipeValue* stroke = layer.find("stroke");
    if (fill) {
        if (!setSource(cairo, *fill, area)) {
            return false;
        }
        if (stroke) {
            // cairo_fill would clear the path, and the stroke still needs the same outline. The
            // stroke comes second, so it covers the edge of the fill.
            cairo_fill_preserve(cairo);
        } else {
            cairo_fill(cairo);
        }
    }
    if (stroke) {
        const std::optional<double> lineWidth = number(layer, "lineWidth", 1);
        if (!lineWidth || !setSource(cairo, *stroke, area)) {
            return false;
        }
        cairo_set_line_width(cairo, *lineWidth);
        cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
        // Any value other than "butt" means round ends.
        cairo_set_line_cap(cairo, layer.stringOr("cap", "round") == "butt" ? CAIRO_LINE_CAP_BUTT
                                                                           : CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cairo);
    }
    // A layer with neither fill nor stroke leaves its path behind, which would otherwise become
    // part of the next layer's shape.
    cairo_new_path(cairo);
    return true;
}

bool Painter::drawLayers(cairo_t* cairo, const RecipeValue& layers) {
    if (!layers.isArray()) {
        return fail("\"layers\" must be an array");
    }
    // Array order is painting order: later layers cover earlier ones, and the first failure ends
    // the drawing.
    for (const RecipeValue& layer : layers.asArray()) {
        if (!drawLayer(cairo, layer)) {
            return false;
        }
    }
    return true;
}

bool Painter::drawLayer(cairo_t* cairo, const RecipeValue& layer) {
    if (!layer.isObject()) {
        return fail("a layer must be an object");
    }
    // The shadow is handled before alpha. drawWithShadow comes back here without the shadow, so
    // the alpha is applied inside its group and the shadow is made from the layer already faded.
    if (const RecipeValue* shadow = layer.find("shadow")) {
        return drawWithShadow(cairo, layer, *shadow);
    }
    const std::optional<double> alpha = number(layer, "alpha", 1);
    if (!alpha) {
        return false;
    }
    if (*alpha >= 1) {
        return drawLayerBody(cairo, layer);
    }
    // Drawing into a group and fading the result once keeps overlapping parts of the layer from
    // showing through each other. The group is popped even when drawing failed, because pushes and
    // pops must balance.
    cairo_push_group(cairo);
    const bool drawn = drawLayerBody(cairo, layer);
    cairo_pop_group_to_source(cairo);
    cairo_paint_with_alpha(cairo, *alpha);
    return drawn;
}

bool Painter::drawWithShadow(cairo_t* cairo, const RecipeValue& layer, const RecipeValue& shadow) {
    // The key is erased from a copy, since drawLayer would otherwise come straight back here
    // without end.
    RecipeValue plain = layer;
    plain.asObject().erase("shadow");
    const std::optional<double> dx = number(shadow, "dx", 0);
    const std::optional<double> dy = number(shadow, "dy", 3);
    const std::optional<double> blur = number(shadow, "blur", 3);
    const std::optional<Rgba> shade =
        color(shadow.find("color") ? *shadow.find("color") : RecipeValue("#000000/0.55"));
    if (!dx || !dy || !blur || !shade) {
        return false;
    }
    cairo_push_group(cairo);
    const bool drawn = drawLayer(cairo, plain);
    cairo_pattern_t* body = cairo_pop_group(cairo);
    if (drawn) {
        // The shadow goes down first so that the body covers it. The offsets stay in points, while
        // the blur is multiplied by the scale: a blur of 3 at scale 2 is passed as 6.
        ShadowEffect::paintShadow(cairo, body, *dx, *dy, *blur * scale_, *shade);
        cairo_set_source(cairo, body);
        cairo_paint(cairo);
    }
    // cairo_pop_group handed over ownership of the pattern, so it is released whether or not the
    // body was drawn.
    cairo_pattern_destroy(body);
    return drawn;
}

bool Painter::drawLayerBody(cairo_t* cairo, const RecipeValue& layer) {
    const std::string type = layer.stringOr("type", "");
    if (type == "group") {
        return drawGroup(cairo, layer);
    }
    if (type == "use") {
        return drawTemplate(cairo, layer);
    }
    if (type == "text" || type == "emoji" || type == "glyphs") {
        // Drawers outside this class receive the painter itself, so they can read numbers, boxes
        // and fills by the same rules and report through the same error_.
        return text_.draw(*this, cairo, layer, type);
    }
    if (type == "wheel") {
        return WheelLayer::draw(*this, cairo, layer);
    }
    if (type == "mascot") {
        return Mascot::draw(*this, cairo, layer);
    }
    if (ShapeLayers::handles(type)) {
        return ShapeLayers::draw(*this, cairo, layer, type);
    }
    return fail("unknown layer type '" + type + "'");
}

bool Painter::drawInBox(cairo_t* cairo, const Box& area, const RecipeValue& layers, bool clip,
                        double radius) {
    // Inside the box the origin is its top-left corner and canvas_ has its size, so inner
    // coordinates and expressions are relative to it. Both canvas_ and the cairo state are put
    // back on failure as well.
    const Box saved = canvas_;
    cairo_save(cairo);
    cairo_translate(cairo, area.x, area.y);
    // The clip comes after the translation, so its rectangle starts at 0, 0. The radius has no
    // effect unless clipping is on.
    if (clip) {
        ShapeLayers::roundedRectangle(cairo, Box{0, 0, area.width, area.height}, radius);
        cairo_clip(cairo);
    }
    canvas_ = Box{0, 0, area.width, area.height};
    const bool drawn = drawLayers(cairo, layers);
    canvas_ = saved;
    cairo_restore(cairo);
    return drawn;
}

bool Painter::drawGroup(cairo_t* cairo, const RecipeValue& layer) {
    const std::optional<Box> area = box(layer);
    const std::optional<double> rotation = number(layer, "rotate", 0);
    const std::optional<double> radius = number(layer, "r", 0);
    const RecipeValue* layers = layer.find("layers");
    if (!area || !rotation || !radius || !layers) {
        // A bad number has already set error_, so only missing layers need a message here.
        return layers ? false : fail("a group needs \"layers\"");
    }
    cairo_save(cairo);
    // Rotation, scale and mirroring act about the group's centre.
    const double cx = area->x + area->width / 2;
    const double cy = area->y + area->height / 2;
    // Cairo applies the newest transformation to points first, so these calls work from the last
    // to the first: the centre moves to the origin, then come scaling and rotation, then the move
    // back.
    cairo_translate(cairo, cx, cy);
    cairo_rotate(cairo, *rotation * std::numbers::pi / 180.0);
    const std::optional<double> uniformScale = number(layer, "scale", 1);
    if (!uniformScale) {
        // The state was saved above, so this exit needs a restore of its own.
        cairo_restore(cairo);
        return false;
    }
    // Mirroring negates x and flipping negates y: scale 1.5 with "mirror" gives the factors -1.5
    // and 1.5.
    cairo_scale(cairo, layer.boolOr("mirror", false) ? -*uniformScale : *uniformScale,
                layer.boolOr("flip", false) ? -*uniformScale : *uniformScale);
    cairo_translate(cairo, -cx, -cy);
    const bool drawn = drawInBox(cairo, *area, *layers, layer.boolOr("clip", false), *radius);
    cairo_restore(cairo);
    return drawn;
}

bool Painter::drawTemplate(cairo_t* cairo, const RecipeValue& layer) {
    const std::string name = layer.stringOr("template", "");
    const auto found = templates_.find(name);
    if (found == templates_.end()) {
        return fail("unknown template '" + name + "'");
    }
    if (depth_ >= kMaxTemplateDepth) {
        return fail("templates nest deeper than " + std::to_string(kMaxTemplateDepth));
    }
    // Defaults go in first and the layer's "with" overwrites them key by key: defaults a = 1, b =
    // 2 and "with" b = 5 give a = 1, b = 5. A key without a default is bound too.
    Bindings parameters;
    if (const RecipeValue* defaults = found->second.find("defaults");
        defaults && defaults->isObject()) {
        parameters.insert(defaults->asObject().begin(), defaults->asObject().end());
    }
    if (const RecipeValue* with = layer.find("with"); with && with->isObject()) {
        for (const auto& [key, value] : with->asObject()) {
            parameters.insert_or_assign(key, value);
        }
    }
    const RecipeValue* body = found->second.find("layers");
    if (!body) {
        return fail("template '" + name + "' has no \"layers\"");
    }
    // The box is read while canvas_ is still the caller's, so its expressions refer to the place
    // where the template is used.
    const std::optional<Box> area = box(layer);
    if (!area) {
        return false;
    }
    ++depth_;
    const bool drawn = drawInBox(cairo, *area, Family::substitute(*body, parameters), false, 0);
    --depth_;
    if (!drawn) {
        // Each level adds its name on the way out, so a nested failure lists the templates from
        // the innermost to the outermost.
        error_ += " (in template '" + name + "')";
    }
    return drawn;
}

}  // namespace contentgen

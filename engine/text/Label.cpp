/*
 * Turns a string into tinted quads in two stages, each run only when needed. `relayout` breaks and
 * measures the text into `block_` at once, because the content size depends on it; `placeGlyphs`
 * makes quads, page runs and own colours from that block later, when quads, textures or a draw are
 * asked for. Setters pick the cheaper stage: a change that can alter the layout calls `relayout`,
 * while one of text colour, outline colour or alignment just sets `glyphsDirty_`. A new tint or
 * opacity of the node skips both and recolours the existing quads through `updateColor`.
 */
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/text/SystemFonts.h"
#include "engine/text/TextRenderer.h"

namespace engine {
namespace {

float contentScaleFactor() {
    return Director::getInstance()->getContentScaleFactor();
}

int toPixels(float points, float scale) {
    return static_cast<int>(std::lround(points * scale));
}

}  // namespace

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, const Size& dimensions,
                                   TextHAlignment horizontal, TextVAlignment vertical) {
    return createAutoreleased<Label>(text, fontName, fontSize, dimensions, horizontal, vertical);
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize,
                 const Size& dimensions, TextHAlignment horizontal, TextVAlignment vertical) {
    if (!Node::init() || fontSize <= 0.0f) {
        return false;
    }
    program_ = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    horizontal_ = horizontal;
    vertical_ = vertical;
    setAnchorPoint({0.5f, 0.5f});
    relayout();
    updateColor();
    return true;
}

void Label::setString(const std::string& text) {
    // An unchanged text still goes through when colour runs are set, since they have to be
    // dropped.
    if (text != text_ || !colors_.empty()) {
        setColoredString(text, {});
    }
}

void Label::setColoredString(std::string text, std::vector<TextRun> colors) {
    text_ = std::move(text);
    colors_ = std::move(colors);
    relayout();
}

void Label::setSystemFontName(const std::string& fontName) {
    if (fontName != fontName_) {
        fontName_ = fontName;
        relayout();
    }
}

void Label::setSystemFontSize(float fontSize) {
    // A size of zero or less is ignored, so the size `init` accepted stays positive.
    if (fontSize > 0.0f && fontSize != fontSize_) {
        fontSize_ = fontSize;
        relayout();
    }
}

void Label::setTextColor(const Color4B& color) {
    if (!(color == textColor_)) {
        textColor_ = color;
        glyphsDirty_ = true;
    }
}

void Label::enableOutline(const Color4B& color, float width) {
    const float clampedWidth = std::max(0.0f, width);
    // The width is part of the layout's style, so a new one needs a relayout. A new colour alone
    // needs the glyphs placed again, and only while an outline shows; it is stored either way for
    // a later width.
    if (clampedWidth != outlineWidth_) {
        outlineColor_ = color;
        outlineWidth_ = clampedWidth;
        relayout();
    } else if (!(color == outlineColor_)) {
        outlineColor_ = color;
        glyphsDirty_ = glyphsDirty_ || outlineWidth_ > 0.0f;
    }
}

void Label::setDimensions(float width, float height) {
    const Size dimensions{std::max(0.0f, width), std::max(0.0f, height)};
    if (!(dimensions == dimensions_)) {
        dimensions_ = dimensions;
        relayout();
    }
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    setAlignment(alignment, vertical_);
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    setAlignment(horizontal_, alignment);
}

void Label::setAlignment(TextHAlignment horizontal, TextVAlignment vertical) {
    if (horizontal != horizontal_ || vertical != vertical_) {
        horizontal_ = horizontal;
        vertical_ = vertical;
        // The broken lines in `block_` stay as they are; `placeGlyphs` reads the new alignment
        // through `box()`.
        glyphsDirty_ = true;
    }
}

void Label::setLineBreakWithoutSpace(bool breakAnywhere) {
    if (breakAnywhere != breakAnywhere_) {
        breakAnywhere_ = breakAnywhere;
        relayout();
    }
}

std::optional<TextStyle> Label::style() const {
    std::optional<FontFace> face = SystemFonts::faceFor(fontName_);
    if (!face) {
        return std::nullopt;
    }
    TextStyle style;
    style.face = std::move(*face);
    // 12 points at scale 1.5 give 18 pixels; 0.3 points at scale 1 would round to 0, so one pixel
    // is the least.
    style.pixelSize = std::max(1, toPixels(fontSize_, layoutScale_));
    style.color = textColor_;
    style.outlinePixels = toPixels(outlineWidth_, layoutScale_);
    style.outlineColor = outlineColor_;
    return style;
}

TextBox Label::box() const {
    TextBox box;
    box.width = toPixels(dimensions_.width, layoutScale_);
    box.height = toPixels(dimensions_.height, layoutScale_);
    box.horizontal = horizontal_;
    box.vertical = vertical_;
    box.breakAnywhere = breakAnywhere_;
    return box;
}

void Label::relayout() {
    // Comes first because `style()` and `box()` convert points to pixels with it, and the content
    // size is divided by it again below.
    layoutScale_ = contentScaleFactor();
    const std::optional<TextStyle> textStyle = style();
    std::optional<TextBlock> block =
        textStyle ? TextRenderer::layout(text_, *textStyle, box(), colors_) : std::nullopt;
    // An unknown font or a failed layout leaves an empty block instead of the previous text's
    // lines.
    block_ = block ? std::move(*block) : TextBlock{};
    glyphsDirty_ = true;
    setContentSize(Size(static_cast<float>(block_.width), static_cast<float>(block_.height)) /
                   layoutScale_);
}

Size Label::getNaturalSize() const {
    const std::optional<TextStyle> textStyle = style();
    if (!textStyle) {
        return {};
    }
    TextBox unwrapped;
    unwrapped.breakAnywhere = breakAnywhere_;
    const std::optional<TextBlock> block = TextRenderer::layout(text_, *textStyle, unwrapped);
    if (!block) {
        return {};
    }
    return Size(static_cast<float>(block->width), static_cast<float>(block->height)) / layoutScale_;
}

std::span<const Quad> Label::getGlyphQuads() {
    // Checked before the dirty flag, because `relayout` sets that flag and the quads must then be
    // placed in this same call. The returned span points into `quads_`, so it holds only until the
    // next placement.
    if (layoutScale_ != contentScaleFactor()) {
        relayout();
    }
    if (glyphsDirty_) {
        placeGlyphs();
    }
    return quads_;
}

std::vector<Texture2D*> Label::getGlyphTextures() {
    // Brings `runs_` up to date first. Pages may alternate, as in A, B, A, so a texture is looked
    // up before it is added.
    getGlyphQuads();
    std::vector<Texture2D*> textures;
    for (const PageRun& run : runs_) {
        Texture2D* texture = run.page->getTexture();
        if (std::find(textures.begin(), textures.end(), texture) == textures.end()) {
            textures.push_back(texture);
        }
    }
    return textures;
}

void Label::placeGlyphs() {
    glyphsDirty_ = false;
    const std::optional<TextStyle> textStyle = style();
    const std::vector<PlacedGlyph> placed =
        textStyle ? TextRenderer::placeGlyphs(block_, *textStyle, box())
                  : std::vector<PlacedGlyph>{};
    // The new runs hold their pages before the old ones let go, so that glyphs the text keeps
    // stay in the atlas.
    std::vector<PageRun> runs;
    quads_.clear();
    glyphColors_.clear();
    const float width = static_cast<float>(block_.width);
    const float height = static_cast<float>(block_.height);
    for (const PlacedGlyph& glyph : placed) {
        // Cut to the block, as the picture of a whole text would be.
        const float left = std::max(0.0f, static_cast<float>(glyph.x));
        const float right = std::min(width, static_cast<float>(glyph.x + glyph.width));
        const float top = std::max(0.0f, static_cast<float>(glyph.y));
        const float bottom = std::min(height, static_cast<float>(glyph.y + glyph.height));
        // Nothing of the glyph lies inside the block. Skipping it here adds neither quad nor
        // colour, which keeps `quads_` and `glyphColors_` index for index.
        if (left >= right || top >= bottom) {
            continue;
        }
        // Asked of the page itself, since a page made for an oversized glyph has a size of its
        // own.
        const auto pageSize = static_cast<float>(glyph.page->getSize());
        // The texture is cut by as much as the quad. A glyph 20 wide at x -3 with `atlasX` 100
        // keeps 0 to 17 of the block, and on a 1024 page samples from 103/1024 to 120/1024.
        const float u0 =
            (static_cast<float>(glyph.atlasX) + left - static_cast<float>(glyph.x)) / pageSize;
        const float u1 = u0 + (right - left) / pageSize;
        const float v0 =
            (static_cast<float>(glyph.atlasY) + top - static_cast<float>(glyph.y)) / pageSize;
        const float v1 = v0 + (bottom - top) / pageSize;
        Quad quad{};
        // Block rows count downwards and the label's y upwards: in a block 40 high, rows 5 to 25
        // become y 15 to 35 before the division by the scale. The larger v therefore goes to the
        // bottom corners.
        quad.bottomLeft = {{left / layoutScale_, (height - bottom) / layoutScale_}, {u0, v1}, {}};
        quad.bottomRight = {{right / layoutScale_, (height - bottom) / layoutScale_}, {u1, v1}, {}};
        quad.topLeft = {{left / layoutScale_, (height - top) / layoutScale_}, {u0, v0}, {}};
        quad.topRight = {{right / layoutScale_, (height - top) / layoutScale_}, {u1, v0}, {}};
        // Must happen before the quad is added, so that `first` is the index of this quad. Glyphs
        // on pages A, A, B give the runs (A, 0, 2) and (B, 2, 1).
        if (runs.empty() || runs.back().page.get() != glyph.page) {
            runs.push_back({glyph.page, quads_.size(), 0});
        }
        ++runs.back().count;
        quads_.push_back(quad);
        glyphColors_.push_back(glyph.color);
    }
    runs_ = std::move(runs);
    // A placement that yields no quads is not counted.
    if (!quads_.empty()) {
        ++renderCount_;
    }
    // The new quads carry no colour yet.
    updateColor();
}

void Label::updateColor() {
    const Color3B& tint = getDisplayedColor();
    const std::uint8_t opacity = getDisplayedOpacity();
    const auto scale = [](std::uint8_t a, std::uint8_t b) {
        // Adding 127 rounds to the nearest value: 128 times 127 gives 64, where plain division
        // would give 63. A factor of 255 leaves the other value unchanged.
        return static_cast<std::uint8_t>((a * b + 127) / 255);
    };
    for (std::size_t index = 0; index < quads_.size(); ++index) {
        // Starts from the untinted colour each time, so repeated changes of tint or opacity do not
        // build up.
        const Color4B& own = glyphColors_[index];
        quads_[index].setColor(
            premultipliedColor({scale(own.r, tint.r), scale(own.g, tint.g), scale(own.b, tint.b)},
                               scale(own.a, opacity)));
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    // Has to come before the loop, because it may replace `runs_` as well as the quads.
    const std::span<const Quad> quads = getGlyphQuads();
    if (quads.empty() || !program_) {
        return;
    }
    for (const PageRun& run : runs_) {
        // A draw state names one texture, hence one call per run; the runs keep the order in which
        // the glyphs were placed.
        const DrawState state{program_->getId(), run.page->getTexture()->getId(),
                              BlendFunc::alphaPremultiplied()};
        renderer.addQuads(state, quads.subspan(run.first, run.count), transform);
    }
}

}  // namespace engine

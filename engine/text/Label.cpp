#include "engine/text/Label.h"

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
    if (fontSize > 0.0f && fontSize != fontSize_) {
        fontSize_ = fontSize;
        relayout();
    }
}

void Label::setTextColor(const Color4B& color) {
    if (!(color == textColor_)) {
        textColor_ = color;
        textureDirty_ = true;
    }
}

void Label::enableOutline(const Color4B& color, float width) {
    const float clampedWidth = std::max(0.0f, width);
    if (clampedWidth != outlineWidth_) {
        outlineColor_ = color;
        outlineWidth_ = clampedWidth;
        relayout();
    } else if (!(color == outlineColor_)) {
        outlineColor_ = color;
        textureDirty_ = textureDirty_ || outlineWidth_ > 0.0f;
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
        textureDirty_ = true;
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
    layoutScale_ = contentScaleFactor();
    const std::optional<TextStyle> textStyle = style();
    std::optional<TextBlock> block =
        textStyle ? TextRenderer::layout(text_, *textStyle, box(), colors_) : std::nullopt;
    block_ = block ? std::move(*block) : TextBlock{};
    textureDirty_ = true;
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

Texture2D* Label::getTexture() {
    if (layoutScale_ != contentScaleFactor()) {
        relayout();
    }
    if (textureDirty_) {
        renderTexture();
    }
    return texture_.get();
}

void Label::renderTexture() {
    textureDirty_ = false;
    const std::optional<TextStyle> textStyle = style();
    std::optional<Image> image =
        textStyle ? TextRenderer::rasterize(block_, *textStyle, box()) : std::nullopt;
    if (!image) {
        texture_.reset();
        return;
    }
    ++renderCount_;
    if (texture_) {
        texture_->update(*image);
    } else {
        texture_ = Texture2D::create(*image);
    }
    updateQuad();
}

void Label::updateQuad() {
    const Size& size = getContentSize();
    quad_.bottomLeft.position = {0.0f, 0.0f};
    quad_.bottomRight.position = {size.width, 0.0f};
    quad_.topLeft.position = {0.0f, size.height};
    quad_.topRight.position = {size.width, size.height};
    quad_.bottomLeft.texCoord = {0.0f, 1.0f};
    quad_.bottomRight.texCoord = {1.0f, 1.0f};
    quad_.topLeft.texCoord = {0.0f, 0.0f};
    quad_.topRight.texCoord = {1.0f, 0.0f};
}

void Label::updateColor() {
    quad_.setColor(premultipliedColor(getDisplayedColor(), getDisplayedOpacity()));
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    Texture2D* texture = getTexture();
    if (!texture || !program_) {
        return;
    }
    const DrawState state{program_->getId(), texture->getId(), BlendFunc::alphaPremultiplied()};
    renderer.addQuads(state, {&quad_, 1}, transform);
}

}  // namespace engine

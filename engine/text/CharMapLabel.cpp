#include "engine/text/CharMapLabel.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

CharMapLabel* CharMapLabel::create(const std::string& text, const std::string& charMapFile,
                                   int itemWidth, int itemHeight, char startCharacter) {
    return createAutoreleased<CharMapLabel>(text, charMapFile, itemWidth, itemHeight,
                                            startCharacter);
}

CharMapLabel* CharMapLabel::createWithTexture(const std::string& text, Texture2D* texture,
                                              int itemWidth, int itemHeight, char startCharacter) {
    return createAutoreleased<CharMapLabel>(text, texture, itemWidth, itemHeight, startCharacter);
}

bool CharMapLabel::init(const std::string& text, const std::string& charMapFile, int itemWidth,
                        int itemHeight, char startCharacter) {
    return init(text, TextureCache::getInstance()->addImage(charMapFile), itemWidth, itemHeight,
                startCharacter);
}

bool CharMapLabel::init(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight,
                        char startCharacter) {
    if (!Node::init() || !texture || itemWidth <= 0 || itemHeight <= 0 ||
        itemWidth > texture->getPixelsWide() || itemHeight > texture->getPixelsHigh()) {
        return false;
    }
    texture_ = texture;
    program_ = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startCharacter_ = static_cast<unsigned char>(startCharacter);
    text_ = text;
    setAnchorPoint({0.5f, 0.5f});
    updateQuads();
    return true;
}

void CharMapLabel::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        updateQuads();
    }
}

void CharMapLabel::updateQuads() {
    const float scale = Director::getInstance()->getContentScaleFactor();
    const float cellWidth = static_cast<float>(itemWidth_) / scale;
    const float cellHeight = static_cast<float>(itemHeight_) / scale;
    const int columns = texture_->getPixelsWide() / itemWidth_;
    const int rows = texture_->getPixelsHigh() / itemHeight_;
    const auto textureWidth = static_cast<float>(texture_->getPixelsWide());
    const auto textureHeight = static_cast<float>(texture_->getPixelsHigh());

    quads_.clear();
    for (std::size_t index = 0; index < text_.size(); ++index) {
        const int cell = static_cast<unsigned char>(text_[index]) - startCharacter_;
        if (cell < 0 || cell >= columns * rows) {
            continue;
        }
        const int row = cell / columns;
        const int column = cell % columns;
        const float left = static_cast<float>(index) * cellWidth;
        const float u0 = static_cast<float>(column * itemWidth_) / textureWidth;
        const float v0 = static_cast<float>(row * itemHeight_) / textureHeight;
        const float u1 = u0 + static_cast<float>(itemWidth_) / textureWidth;
        const float v1 = v0 + static_cast<float>(itemHeight_) / textureHeight;
        Quad& quad = quads_.emplace_back();
        quad.bottomLeft = {{left, 0.0f}, {u0, v1}, {}};
        quad.bottomRight = {{left + cellWidth, 0.0f}, {u1, v1}, {}};
        quad.topLeft = {{left, cellHeight}, {u0, v0}, {}};
        quad.topRight = {{left + cellWidth, cellHeight}, {u1, v0}, {}};
    }
    updateColor();
    setContentSize({static_cast<float>(text_.size()) * cellWidth, cellHeight});
}

void CharMapLabel::updateColor() {
    const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
    for (Quad& quad : quads_) {
        quad.setColor(color);
    }
}

void CharMapLabel::draw(Renderer& renderer, const AffineTransform& transform) {
    if (quads_.empty() || !program_) {
        return;
    }
    const DrawState state{program_->getId(), texture_->getId(), BlendFunc::alphaPremultiplied()};
    renderer.addQuads(state, quads_, transform);
}

}  // namespace engine

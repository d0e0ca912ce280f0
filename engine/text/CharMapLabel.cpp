/*
 * Lays text out as quads cut from a grid of glyph cells. Every creation path ends in the init()
 * that takes a sprite frame, which checks the picture and stores the grid. updateQuads() then
 * builds positions and texture coordinates, updateColor() tints the quads, and draw() hands them
 * to the renderer. A new text rebuilds the quads, while a colour or opacity change only tints them
 * again.
 */
#include "engine/text/CharMapLabel.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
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

CharMapLabel* CharMapLabel::createWithSpriteFrame(const std::string& text, SpriteFrame* frame,
                                                  int itemWidth, int itemHeight,
                                                  char startCharacter) {
    return createAutoreleased<CharMapLabel>(text, frame, itemWidth, itemHeight, startCharacter);
}

CharMapLabel* CharMapLabel::createWithSpriteFrameName(const std::string& text,
                                                      const std::string& frameName, int itemWidth,
                                                      int itemHeight, char startCharacter) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    return frame ? createWithSpriteFrame(text, frame, itemWidth, itemHeight, startCharacter)
                 : nullptr;
}

bool CharMapLabel::init(const std::string& text, const std::string& charMapFile, int itemWidth,
                        int itemHeight, char startCharacter) {
    return init(text, TextureCache::getInstance()->addImage(charMapFile), itemWidth, itemHeight,
                startCharacter);
}

bool CharMapLabel::init(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight,
                        char startCharacter) {
    // A null texture travels on as a null frame, so the overload below is the one place that
    // rejects it.
    return init(text, texture ? SpriteFrame::create(texture) : nullptr, itemWidth, itemHeight,
                startCharacter);
}

bool CharMapLabel::init(const std::string& text, SpriteFrame* frame, int itemWidth, int itemHeight,
                        char startCharacter) {
    // The frame is tested before its texture is read, and positive cell sizes are required because
    // updateQuads() divides by them.
    if (!Node::init() || !frame || !frame->getTexture() || itemWidth <= 0 || itemHeight <= 0) {
        return false;
    }
    if (!isUntrimmed(*frame)) {
        Log::warning("text", "a char map cannot be cut from a trimmed sprite frame");
        return false;
    }
    const Size& picture = frame->getRectInPixels().size;
    // At least one whole cell must fit, which keeps the column count above zero for the division
    // and remainder in updateQuads().
    if (static_cast<float>(itemWidth) > picture.width ||
        static_cast<float>(itemHeight) > picture.height) {
        return false;
    }
    frame_ = frame;
    program_ = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    // Going through unsigned char keeps codes above 127 positive: where char is signed, the byte
    // 0xE0 would otherwise become -32 instead of 224.
    startCharacter_ = static_cast<unsigned char>(startCharacter);
    text_ = text;
    setAnchorPoint({0.5f, 0.5f});
    updateQuads();
    return true;
}

bool CharMapLabel::isUntrimmed(const SpriteFrame& frame) {
    return frame.getRectInPixels().size == frame.getOriginalSizeInPixels() &&
           frame.getOffsetInPixels() == Vec2{};
}

void CharMapLabel::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        updateQuads();
    }
}

// Needs the frame and cell sizes that init() stores. It rebuilds all quads from the current text
// and sets the content size to match.
void CharMapLabel::updateQuads() {
    const float scale = Director::getInstance()->getContentScaleFactor();
    const float cellWidth = static_cast<float>(itemWidth_) / scale;
    const float cellHeight = static_cast<float>(itemHeight_) / scale;
    const Size& picture = frame_->getRectInPixels().size;
    // Whole cells only: a picture 100 pixels wide with cells of 30 has 3 columns, and the last 10
    // pixels are unused.
    const int columns = static_cast<int>(picture.width) / itemWidth_;
    const int rows = static_cast<int>(picture.height) / itemHeight_;
    // One cell as fractions of the picture (left to right, bottom to top).
    const float cellFractionX = static_cast<float>(itemWidth_) / picture.width;
    const float cellFractionY = static_cast<float>(itemHeight_) / picture.height;

    quads_.clear();
    for (std::size_t index = 0; index < text_.size(); ++index) {
        // With '0' (48) as the start, '7' (55) is cell 7; in a grid of 4 columns that is column 3
        // of row 1, both counted from zero.
        const int cell = static_cast<unsigned char>(text_[index]) - startCharacter_;
        // Only the quad is skipped. `index` still advances, so the characters after it keep their
        // places.
        if (cell < 0 || cell >= columns * rows) {
            continue;
        }
        const float x0 = static_cast<float>(cell % columns) * cellFractionX;
        const float x1 = x0 + cellFractionX;
        // Cell rows count down from the top while the fractions count up from the bottom, hence
        // the subtraction. With 3 rows filling the picture, row 1 spans from 1/3 to 2/3.
        const float y1 = 1.0f - static_cast<float>(cell / columns) * cellFractionY;
        const float y0 = y1 - cellFractionY;
        const float left = static_cast<float>(index) * cellWidth;
        Quad& quad = quads_.emplace_back();
        quad.bottomLeft = {{left, 0.0f}, frame_->texCoordAt(x0, y0), {}};
        quad.bottomRight = {{left + cellWidth, 0.0f}, frame_->texCoordAt(x1, y0), {}};
        quad.topLeft = {{left, cellHeight}, frame_->texCoordAt(x0, y1), {}};
        quad.topRight = {{left + cellWidth, cellHeight}, frame_->texCoordAt(x1, y1), {}};
    }
    // The quads were just created without a colour, so they must be tinted again after each
    // rebuild.
    updateColor();
    // Counts every byte of the text, including those without a cell, so the width depends only on
    // the text's length.
    setContentSize({static_cast<float>(text_.size()) * cellWidth, cellHeight});
}

void CharMapLabel::updateColor() {
    // The colour is premultiplied to match the blend function that draw() asks for.
    const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
    for (Quad& quad : quads_) {
        quad.setColor(color);
    }
}

void CharMapLabel::draw(Renderer& renderer, const AffineTransform& transform) {
    if (quads_.empty() || !program_) {
        return;
    }
    const DrawState state{program_->getId(), frame_->getTexture()->getId(),
                          BlendFunc::alphaPremultiplied()};
    renderer.addQuads(state, quads_, transform);
}

}  // namespace engine

/*
 * Turns a picture source into one textured quad. The init overloads that take a file name, a
 * frame, a texture or a texture rectangle lead to setSpriteFrame, which stores the frame, takes
 * its original size as the content size and has updateGeometry rebuild corners and texture
 * coordinates. Flips and content size changes rebuild the same quad, while opacity and colour
 * changes touch just its colour. Drawing hands over the quad as it stands, so a new setter that
 * alters one of these inputs must rebuild it too.
 */
#include "engine/scene/Sprite.h"

#include <tuple>
#include <utility>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& filename) {
    return createAutoreleased<Sprite>(filename);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAutoreleased<Sprite>(frame);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createAutoreleased<Sprite>(texture);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createAutoreleased<Sprite>(texture, rect, rotated);
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    program_ = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
    // The quad starts zeroed, so its colour is filled in here without waiting for a colour or
    // opacity change.
    updateColor();
    return true;
}

bool Sprite::init(const std::string& filename) {
    // "#hero" looks up the frame "hero". When the lookup yields null, the init it is passed to
    // returns false.
    if (!filename.empty() && filename.front() == '#') {
        return init(SpriteFrameCache::getInstance()->getSpriteFrameByName(filename.substr(1)));
    }
    return init(TextureCache::getInstance()->addImage(filename));
}

bool Sprite::init(SpriteFrame* frame) {
    if (!frame || !init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::init(Texture2D* texture) {
    if (!texture || !init()) {
        return false;
    }
    setTexture(texture);
    return true;
}

bool Sprite::init(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !init()) {
        return false;
    }
    const float scale = Director::getInstance()->getContentScaleFactor();
    // Points become texture pixels: at a content scale factor of 2, a rectangle at (10, 20) of 30
    // x 40 becomes (20, 40) of 60 x 80.
    const Rect pixels{rect.origin * scale, rect.size * scale};
    setSpriteFrame(SpriteFrame::create(texture, pixels, rotated, Vec2{}, pixels.size));
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    // The base version is called because the override here would rebuild the quad a second time. A
    // null frame gives a zero size and leaves the old quad in place, which draw then skips.
    Node::setContentSize(frame ? frame->getOriginalSize() : Size{});
    updateGeometry();
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    setSpriteFrame(texture ? SpriteFrame::create(texture) : nullptr);
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    // Without a frame there is no texture to cut the rectangle from, so the call changes nothing.
    if (!frame_) {
        return;
    }
    const float scale = Director::getInstance()->getContentScaleFactor();
    setSpriteFrame(SpriteFrame::create(frame_->getTexture(),
                                       Rect{rect.origin * scale, rect.size * scale}, rotated,
                                       Vec2{}, untrimmedSize * scale));
}

void Sprite::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    updateGeometry();
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    updateGeometry();
}

void Sprite::setShaderProgram(ShaderProgram* program) {
    // Null brings back the default program that init chose.
    program_ = program ? program
                       : ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
}

void Sprite::setContentSize(const Size& contentSize) {
    Node::setContentSize(contentSize);
    updateGeometry();
}

void Sprite::updateGeometry() {
    if (!frame_) {
        return;
    }
    const Size& original = frame_->getOriginalSize();
    const Size& content = getContentSize();
    // With an original width of 100 and a content width of 200 the scale is 2, so a kept part from
    // 10 to 40 lands at 20 to 80. A zero-sized original gets scale 0 instead of a division by
    // zero.
    const float scaleX = original.width > 0.0f ? content.width / original.width : 0.0f;
    const float scaleY = original.height > 0.0f ? content.height / original.height : 0.0f;
    const Rect kept = frame_->getTrimmedRectInOriginal();
    float left = kept.getMinX() * scaleX;
    float right = kept.getMaxX() * scaleX;
    float bottom = kept.getMinY() * scaleY;
    float top = kept.getMaxY() * scaleY;
    if (flippedX_) {
        // Mirrors the kept part within the whole content width: 20 to 80 of 200 becomes 120 to
        // 180. The pair is computed from both old values before either is overwritten.
        std::tie(left, right) = std::pair{content.width - right, content.width - left};
    }
    if (flippedY_) {
        std::tie(bottom, top) = std::pair{content.height - top, content.height - bottom};
    }
    const auto texCoord = [this](float fractionX, float fractionY) {
        // Moving the corners does not mirror the pixels between them, so the texture is also read
        // from the opposite side: flipped in x, the left corners take fraction 1 and the right
        // ones 0.
        return frame_->texCoordAt(flippedX_ ? 1.0f - fractionX : fractionX,
                                  flippedY_ ? 1.0f - fractionY : fractionY);
    };
    quad_.bottomLeft.position = {left, bottom};
    quad_.bottomRight.position = {right, bottom};
    quad_.topLeft.position = {left, top};
    quad_.topRight.position = {right, top};
    quad_.bottomLeft.texCoord = texCoord(0.0f, 0.0f);
    quad_.bottomRight.texCoord = texCoord(1.0f, 0.0f);
    quad_.topLeft.texCoord = texCoord(0.0f, 1.0f);
    quad_.topRight.texCoord = texCoord(1.0f, 1.0f);
}

void Sprite::updateColor() {
    quad_.setColor(premultipliedColor(getDisplayedColor(), getDisplayedOpacity()));
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!frame_ || !program_) {
        return;
    }
    // A fully transparent sprite adds nothing to premultiplied or additive colour, and its
    // command would split the batch around it (a stencil still draws it: its test is the
    // texture's alpha).
    if (getDisplayedOpacity() == 0 && renderer.getProgramOverride() == 0) {
        return;
    }
    const DrawState state{program_->getId(), frame_->getTexture()->getId(), blend_};
    // The quad stays in the sprite's own space and the transform travels beside it, so moving the
    // sprite needs no rebuild.
    renderer.addQuads(state, {&quad_, 1}, transform);
}

}  // namespace engine

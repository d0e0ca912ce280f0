/*
 * Describes where a picture lies in a texture and converts that into points and texture
 * coordinates. The shorter `create` and `init` forms fill in defaults and end in the full `init`,
 * which keeps the pixel values and derives the point values from them. Layout uses the points;
 * `texCoordAt` works from the pixels and needs a frame whose `init` succeeded.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/director/Director.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    return createAutoreleased<SpriteFrame>(texture, rectInPixels, rotated, offsetInPixels,
                                           originalSizeInPixels);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture) {
    return createAutoreleased<SpriteFrame>(texture);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels) {
    return createAutoreleased<SpriteFrame>(texture, rectInPixels);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                       const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    if (!texture) {
        return false;
    }
    texture_ = texture;
    rotated_ = rotated;
    rectInPixels_ = rectInPixels;
    offsetInPixels_ = offsetInPixels;
    originalSizeInPixels_ = originalSizeInPixels;
    // With a factor of 2, a region 64 pixels wide is 32 points wide. The factor is read only here,
    // so a later change does not reach existing frames.
    const float scale = Director::getInstance()->getContentScaleFactor();
    rect_ = Rect{rectInPixels.origin / scale, rectInPixels.size / scale};
    offset_ = offsetInPixels / scale;
    originalSize_ = originalSizeInPixels / scale;
    return true;
}

bool SpriteFrame::init(Texture2D* texture) {
    // The null test must come first, because the texture's size is read to build the argument.
    return texture && init(texture, Rect{Vec2{}, texture->getContentSizeInPixels()});
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rectInPixels) {
    return init(texture, rectInPixels, false, Vec2{}, rectInPixels.size);
}

Rect SpriteFrame::getTrimmedRectInOriginal() const {
    // Centres the kept part, then shifts it: 60 by 40 kept of 100 by 80 with offset (10, -5)
    // starts at (20 + 10, 20 - 5) = (30, 15).
    const float x = (originalSize_.width - rect_.size.width) * 0.5f + offset_.x;
    const float y = (originalSize_.height - rect_.size.height) * 0.5f + offset_.y;
    return Rect{x, y, rect_.size.width, rect_.size.height};
}

Vec2 SpriteFrame::texCoordAt(float fractionX, float fractionY) const {
    const float textureWidth = static_cast<float>(texture_->getPixelsWide());
    const float textureHeight = static_cast<float>(texture_->getPixelsHigh());
    const Rect& r = rectInPixels_;
    // For a region at (10, 20) of size 30 by 40 in a 100 by 100 texture, the picture's top left
    // (0, 1) maps to (0.5, 0.2) when rotated.
    if (rotated_) {
        // Turned clockwise: the picture's left edge lies along the region's top, its top edge
        // along the region's right.
        return {(r.origin.x + fractionY * r.size.height) / textureWidth,
                (r.origin.y + fractionX * r.size.width) / textureHeight};
    }
    // Texture y grows downwards while `fractionY` grows upwards, hence the flip: the same region's
    // bottom left (0, 0) maps to (0.1, 0.6).
    return {(r.origin.x + fractionX * r.size.width) / textureWidth,
            (r.origin.y + (1.0f - fractionY) * r.size.height) / textureHeight};
}

}  // namespace engine

#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A region of a texture that shows one picture. A trimmed picture keeps only its non-empty
// part (`rect`) and remembers its original size and the offset of the kept part's centre from
// the original centre; a rotated one is stored turned 90 degrees clockwise in the texture, so
// that it occupies `rect.size` with width and height swapped. Values come in pixels and are
// also kept in points (pixels divided by the content scale factor).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                               const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    // The whole texture, untrimmed.
    static SpriteFrame* create(Texture2D* texture);
    // A part of a texture, untrimmed.
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels);

    bool init(Texture2D* texture, const Rect& rectInPixels, bool rotated,
              const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    bool init(Texture2D* texture);
    bool init(Texture2D* texture, const Rect& rectInPixels);

    Texture2D* getTexture() const { return texture_.get(); }
    bool isRotated() const { return rotated_; }
    const Rect& getRectInPixels() const { return rectInPixels_; }
    const Vec2& getOffsetInPixels() const { return offsetInPixels_; }
    const Size& getOriginalSizeInPixels() const { return originalSizeInPixels_; }
    const Rect& getRect() const { return rect_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

    // Where the kept part lies in the original picture, in points, origin at the bottom left.
    Rect getTrimmedRectInOriginal() const;
    // The texture coordinate of a point of the kept part, given as fractions of its width
    // (left to right) and height (bottom to top).
    Vec2 texCoordAt(float fractionX, float fractionY) const;

private:
    RefPtr<Texture2D> texture_;
    bool rotated_ = false;
    Rect rectInPixels_;
    Vec2 offsetInPixels_;
    Size originalSizeInPixels_;
    Rect rect_;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine

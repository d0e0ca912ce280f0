/*
 * Turns a sprite frame into up to nine quads that fill the content size, and keeps them until
 * something that shapes them changes. Each axis is cut separately into source and target bounds,
 * and updateGeometry crosses the two sets of cuts, trims each cell to the pixels the frame kept
 * and maps it into the node. Changes of frame, insets, size or mode rebuild the quads, while a
 * change of displayed colour or opacity only recolours them. Draw submits the stored quads as they
 * are.
 */
#include "engine/scene/NineSliceSprite.h"

#include <algorithm>
#include <array>

#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Bounds of the columns (or rows) of the source picture and where they go in the node.
struct Cuts {
    std::array<float, 4> source;
    std::array<float, 4> target;
    // Number of bounds in use, one more than the number of parts; entries beyond it are ignored.
    std::size_t count;
};

// Cuts along one axis: caps `low` and `high` of a picture `length` long, drawn `wanted` long.
Cuts cutsAlong(float length, float low, float high, float wanted) {
    const float caps = low + high;
    // The second test prevents a division by zero when there are no caps and the wanted length is
    // negative.
    const float shrink = caps > wanted && caps > 0.0f ? wanted / caps : 1.0f;
    const float targetLow = low * shrink;
    const float targetHigh = high * shrink;
    return Cuts{
        {0.0f, low, length - high, length}, {0.0f, targetLow, wanted - targetHigh, wanted}, 4};
}

// A single part from end to end; the trailing zeros only fill the arrays.
Cuts wholeAlong(float length, float wanted) {
    return Cuts{{0.0f, length, 0.0f, 0.0f}, {0.0f, wanted, 0.0f, 0.0f}, 2};
}

// Linear mapping between two ranges: 45 in 30 to 60 lands at 100 in 30 to 170. The source range
// must not be empty, which updateGeometry ensures by skipping empty cells before it calls this.
float mapInto(float value, float sourceLow, float sourceHigh, float targetLow, float targetHigh) {
    return targetLow + (value - sourceLow) * (targetHigh - targetLow) / (sourceHigh - sourceLow);
}

}  // namespace

NineSliceSprite* NineSliceSprite::create(const std::string& filename, const Rect& capInsets) {
    return createAutoreleased<NineSliceSprite>(filename, capInsets);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& frameName,
                                                            const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName),
                                 capInsets);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createAutoreleased<NineSliceSprite>(frame, capInsets);
}

bool NineSliceSprite::init(const std::string& filename, const Rect& capInsets) {
    if (!filename.empty() && filename.front() == '#') {
        // A name the cache does not know gives a null frame, which the other overload turns into a
        // failed init.
        return init(SpriteFrameCache::getInstance()->getSpriteFrameByName(filename.substr(1)),
                    capInsets);
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture && init(SpriteFrame::create(texture), capInsets);
}

bool NineSliceSprite::init(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    program_ = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
    frame_ = frame;
    capInsets_ = capInsets;
    // Comes last because it builds the quads, which needs the frame and the insets in place.
    setContentSize(frame->getOriginalSize());
    return true;
}

void NineSliceSprite::setSpriteFrame(SpriteFrame* frame) {
    // Null is ignored and the current picture stays, which the overload taking a name relies on
    // when its lookup fails.
    if (frame) {
        frame_ = frame;
        updateGeometry();
    }
}

bool NineSliceSprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    setSpriteFrame(frame);
    return frame != nullptr;
}

void NineSliceSprite::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    updateGeometry();
}

void NineSliceSprite::setContentSize(const Size& contentSize) {
    Node::setContentSize(contentSize);
    updateGeometry();
}

void NineSliceSprite::setScale9Enabled(bool enabled) {
    scale9Enabled_ = enabled;
    updateGeometry();
}

void NineSliceSprite::setShaderProgram(ShaderProgram* program) {
    // Null restores the default program instead of leaving the sprite without one.
    program_ = program ? program
                       : ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
}

Rect NineSliceSprite::effectiveCapInsets() const {
    const Size& original = frame_->getOriginalSize();
    // Only insets with no size and a zero origin count as unset. A picture of 90 by 60 then gets
    // the rectangle (30, 20, 30, 20). The stored insets stay unset, so another picture gets thirds
    // of its own size.
    if (capInsets_.size.width <= 0.0f && capInsets_.size.height <= 0.0f &&
        capInsets_.origin.isZero()) {
        return Rect{original.width / 3.0f, original.height / 3.0f, original.width / 3.0f,
                    original.height / 3.0f};
    }
    return capInsets_;
}

void NineSliceSprite::updateGeometry() {
    quads_.clear();
    // The size can be set before a frame is; there is nothing to cut until then.
    if (!frame_) {
        return;
    }
    const Size& original = frame_->getOriginalSize();
    const Size& wanted = getContentSize();
    Cuts columns = wholeAlong(original.width, wanted.width);
    Cuts rows = wholeAlong(original.height, wanted.height);
    if (scale9Enabled_) {
        const Rect insets = effectiveCapInsets();
        // Clamping keeps the caps within the picture when the insets reach past its edges.
        const float left = std::clamp(insets.getMinX(), 0.0f, original.width);
        const float right = std::clamp(original.width - insets.getMaxX(), 0.0f, original.width);
        // The insets count from the top; rows count from the bottom.
        const float top = std::clamp(insets.getMinY(), 0.0f, original.height);
        // For a picture 60 high with insets at y = 10 and 30 high, top is 10 and bottom is 20, so
        // the rows are cut at 0, 20, 50 and 60.
        const float bottom = std::clamp(original.height - insets.getMaxY(), 0.0f, original.height);
        columns = cutsAlong(original.width, left, right, wanted.width);
        rows = cutsAlong(original.height, bottom, top, wanted.height);
    }
    // Each part shows what the trimmed frame kept of it.
    const Rect kept = frame_->getTrimmedRectInOriginal();
    for (std::size_t row = 0; row + 1 < rows.count; ++row) {
        for (std::size_t column = 0; column + 1 < columns.count; ++column) {
            const float sx0 = columns.source[column];
            const float sx1 = columns.source[column + 1];
            const float sy0 = rows.source[row];
            const float sy1 = rows.source[row + 1];
            // The cell is cut down to the kept pixels but still mapped by its full bounds, so
            // trimmed margins remain as empty space. If the kept part starts at 10 in a left cap
            // of 0 to 30, the quad starts at 10, not at 0, when the cap keeps its size.
            const float x0 = std::max(sx0, kept.getMinX());
            const float x1 = std::min(sx1, kept.getMaxX());
            const float y0 = std::max(sy0, kept.getMinY());
            const float y1 = std::min(sy1, kept.getMaxY());
            // Nothing of this cell survived trimming. Skipping it also rules out empty source
            // ranges and an empty kept rectangle, both of which are divisors below.
            if (x1 <= x0 || y1 <= y0) {
                continue;
            }
            const auto corner = [&](float x, float y) {
                QuadVertex vertex;
                vertex.position = {
                    mapInto(x, sx0, sx1, columns.target[column], columns.target[column + 1]),
                    mapInto(y, sy0, sy1, rows.target[row], rows.target[row + 1])};
                // Texture positions are fractions of the kept rectangle, not of the original
                // picture, because only the kept pixels are in the texture.
                vertex.texCoord = frame_->texCoordAt((x - kept.getMinX()) / kept.size.width,
                                                     (y - kept.getMinY()) / kept.size.height);
                return vertex;
            };
            quads_.push_back({corner(x0, y0), corner(x1, y0), corner(x0, y1), corner(x1, y1)});
        }
    }
    // The new quads have no tint yet, so the displayed colour must be applied after each rebuild.
    updateColor();
}

// Also called when the displayed colour or opacity changes, where positions and texture
// coordinates stay valid.
void NineSliceSprite::updateColor() {
    const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
    for (Quad& quad : quads_) {
        quad.setColor(color);
    }
}

void NineSliceSprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!frame_ || !program_) {
        return;
    }
    renderer.addQuads({program_->getId(), frame_->getTexture()->getId(), blend_}, quads_,
                      transform);
}

}  // namespace engine

#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

// Where a node sits in its parent: `position` is where the anchor point (a fraction of the
// content size) lands; scale and rotation (degrees, clockwise) apply around the anchor.
struct NodeGeometry {
    Vec2 position;
    Vec2 anchorPoint;
    Size contentSize;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    // When set, `position` places the bottom-left corner instead of the anchor point.
    bool ignoreAnchorPointForPosition = false;

    Vec2 anchorPointInPoints() const {
        return {anchorPoint.x * contentSize.width, anchorPoint.y * contentSize.height};
    }
    // Maps the node's content coordinates to its parent's.
    AffineTransform toParentTransform() const;
};

}  // namespace engine

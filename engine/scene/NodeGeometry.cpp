#include "engine/scene/NodeGeometry.h"

#include <cmath>
#include <numbers>

namespace engine {

AffineTransform NodeGeometry::toParentTransform() const {
    // position + R * S * (p - anchor), where R turns clockwise; with the anchor ignored for the
    // position the anchor is added back, so that `position` is the corner.
    const double radians = -rotation * std::numbers::pi / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    const Vec2 anchor = anchorPointInPoints();
    AffineTransform transform;
    transform.a = cosine * scaleX;
    transform.b = sine * scaleX;
    transform.c = -sine * scaleY;
    transform.d = cosine * scaleY;
    const Vec2 origin = ignoreAnchorPointForPosition ? position + anchor : position;
    transform.tx = origin.x - (transform.a * anchor.x + transform.c * anchor.y);
    transform.ty = origin.y - (transform.b * anchor.x + transform.d * anchor.y);
    return transform;
}

}  // namespace engine

/*
 * Cuts the visible part out of a sprite's quad and keeps it as a list of quads. Each setter stores
 * its value and calls updateGeometry(), which rebuilds the list from nothing through buildBar() or
 * buildRadial(). Both work in fractions of the picture, from (0, 0) at the bottom left to (1, 1)
 * at the top right, and vertexAt() turns those into positions, texture coordinates and colour. The
 * list is a snapshot of the sprite's quad and colour at the last rebuild, while draw() reads its
 * shader, texture and blending afresh.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Blends position and texture coordinate only; the colour stays that of `from`, and vertexAt()
// replaces it.
QuadVertex lerp(const QuadVertex& from, const QuadVertex& to, float t) {
    QuadVertex out = from;
    out.position = from.position + (to.position - from.position) * t;
    out.texCoord = from.texCoord + (to.texCoord - from.texCoord) * t;
    return out;
}

// Clockwise angle from twelve o'clock of `point` seen from `centre`, in [0, 2 pi).
float clockwiseAngle(const Vec2& centre, const Vec2& point) {
    // Passing x before y measures from +y clockwise instead of from +x counter-clockwise. The left
    // half comes out negative: corner (0, 0) seen from (0.5, 0.5) gives -3/4 pi and becomes 5/4
    // pi.
    const float angle = std::atan2(point.x - centre.x, point.y - centre.y);
    return angle < 0.0f ? angle + 2.0f * std::numbers::pi_v<float> : angle;
}

// Where the ray from `centre` at the clockwise angle leaves the unit square.
Vec2 edgePointAt(const Vec2& centre, float angle) {
    const Vec2 direction{std::sin(angle), std::cos(angle)};
    // The nearest edge the ray heads for wins. A component near zero is skipped to avoid a huge or
    // undefined quotient; as the direction has length 1, the other component is then large enough
    // to set the distance. From (0.5, 0.5) at a quarter turn only the right edge counts, giving
    // (1, 0.5).
    float distance = std::numeric_limits<float>::max();
    if (direction.x > 1e-6f) {
        distance = std::min(distance, (1.0f - centre.x) / direction.x);
    } else if (direction.x < -1e-6f) {
        distance = std::min(distance, -centre.x / direction.x);
    }
    if (direction.y > 1e-6f) {
        distance = std::min(distance, (1.0f - centre.y) / direction.y);
    } else if (direction.y < -1e-6f) {
        distance = std::min(distance, -centre.y / direction.y);
    }
    const Vec2 point = centre + direction * distance;
    // Takes off rounding errors that would land just outside the picture.
    return {std::clamp(point.x, 0.0f, 1.0f), std::clamp(point.y, 0.0f, 1.0f)};
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleased<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // Without a sprite the size is empty and the rebuild leaves no quads, which is what keeps
    // draw() from using a null sprite.
    setContentSize(sprite ? sprite->getContentSize() : Size{});
    updateGeometry();
}

void ProgressTimer::setType(Type type) {
    type_ = type;
    updateGeometry();
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
    updateGeometry();
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    // The midpoint has to lie within the picture, or edgePointAt() could get negative distances.
    midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
    updateGeometry();
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = rate;
    updateGeometry();
}

QuadVertex ProgressTimer::vertexAt(const Vec2& fraction) const {
    const Quad& quad = sprite_->getQuad();
    // Blends along the bottom and top edges first and then between them, so flipped or otherwise
    // mapped texture coordinates carry over.
    QuadVertex vertex = lerp(lerp(quad.bottomLeft, quad.bottomRight, fraction.x),
                             lerp(quad.topLeft, quad.topRight, fraction.x), fraction.y);
    const Color3B color = getDisplayedColor().modulate(sprite_->getDisplayedColor());
    // Adding 127 rounds the product to nearest: 100 and 201 give 20227 / 255 = 79, where plain
    // division would give 78.
    const auto opacity = static_cast<std::uint8_t>(
        (getDisplayedOpacity() * sprite_->getDisplayedOpacity() + 127) / 255);
    vertex.color = premultipliedColor(color, opacity);
    return vertex;
}

void ProgressTimer::updateGeometry() {
    quads_.clear();
    if (!sprite_ || !sprite_->getSpriteFrame() || percentage_ <= 0.0f) {
        return;
    }
    if (type_ == Type::Bar) {
        buildBar();
    } else {
        buildRadial();
    }
}

void ProgressTimer::buildBar() {
    const float alpha = percentage_ / 100.0f;
    // At 25 percent a rate of 1 shows 0.25 of the axis, a rate of 0 all of it and a rate of 0.5
    // shows 0.625.
    const Vec2 extent{(1.0f - barChangeRate_.x) + alpha * barChangeRate_.x,
                      (1.0f - barChangeRate_.y) + alpha * barChangeRate_.y};
    // The rate is not clamped, so a rate above 1 can push the extent below zero: a rate of 2 at 25
    // percent gives -0.5 and nothing is shown.
    if (extent.x <= 0.0f || extent.y <= 0.0f) {
        return;
    }
    // The extent centred on the midpoint, slid back inside the picture where it overhangs.
    const auto span = [](float middle, float length) {
        // A length of 0.25 gives 0.375 to 0.625 around 0.5, but 0 to 0.25 around 0. The length
        // must not exceed 1, or the clamp's upper bound would fall below its lower one; the
        // callers cap it.
        const float low = std::clamp(middle - length * 0.5f, 0.0f, 1.0f - length);
        return std::pair{low, low + length};
    };
    const auto [left, right] = span(midpoint_.x, std::min(extent.x, 1.0f));
    const auto [bottom, top] = span(midpoint_.y, std::min(extent.y, 1.0f));
    quads_.push_back({vertexAt({left, bottom}), vertexAt({right, bottom}), vertexAt({left, top}),
                      vertexAt({right, top})});
}

// Builds a fan around the midpoint. The rim starts at twelve o'clock, takes in the corners already
// passed and ends at the sweep angle. At 25 percent around the centre it is (0.5, 1), (1, 1), (1,
// 0.5), which makes two triangles.
void ProgressTimer::buildRadial() {
    const float sweep = 2.0f * std::numbers::pi_v<float> * percentage_ / 100.0f;
    std::vector<Vec2> rim{edgePointAt(midpoint_, 0.0f)};
    std::vector<std::pair<float, Vec2>> corners;
    for (const Vec2 corner : {Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}}) {
        const float angle = clockwiseAngle(midpoint_, corner);
        // Strict bounds leave out a corner that coincides with the start or end of the rim, which
        // would only add an empty triangle.
        if (angle > 0.0f && angle < sweep) {
            corners.emplace_back(angle, corner);
        }
    }
    std::sort(corners.begin(), corners.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [angle, corner] : corners) {
        rim.push_back(corner);
    }
    rim.push_back(edgePointAt(midpoint_, sweep));
    const QuadVertex centre = vertexAt(midpoint_);
    for (std::size_t index = 0; index + 1 < rim.size(); ++index) {
        const QuadVertex from = vertexAt(rim[index]);
        const QuadVertex to = vertexAt(rim[index + 1]);
        quads_.push_back({centre, from, to, to});
    }
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    if (quads_.empty()) {
        return;
    }
    // Reached only with quads present, so the sprite is set. Its own position and transform are
    // not applied; the timer's are.
    const DrawState state{sprite_->getShaderProgram()->getId(), sprite_->getTexture()->getId(),
                          sprite_->getBlendFunc()};
    renderer.addQuads(state, quads_, transform);
}

}  // namespace engine

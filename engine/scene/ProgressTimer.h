#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/render/Quad.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// Shows part of a sprite's picture by a percentage. A bar grows from the midpoint (a fraction of
// the picture's size) along the axes whose change rate is 1 and is whole along those whose rate
// is 0: midpoint (0, y) with rate (1, 0) fills from left to right. A radial timer sweeps
// clockwise from twelve o'clock around the midpoint.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type);
    Type getType() const { return type_; }
    // Clamped to [0, 100].
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    // The visible part as drawn, in the node's space; radial parts are triangles (quads whose
    // top corners coincide).
    const std::vector<Quad>& getQuads() const { return quads_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void onDisplayedOpacityChanged() override { updateGeometry(); }
    void onDisplayedColorChanged() override { updateGeometry(); }

private:
    void updateGeometry();
    void buildBar();
    void buildRadial();
    // The sprite's quad at fractions of its width and height.
    QuadVertex vertexAt(const Vec2& fraction) const;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0.0f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    std::vector<Quad> quads_;
};

}  // namespace engine

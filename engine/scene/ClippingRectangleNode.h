#pragma once

#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

namespace engine {

// Draws its children only inside a rectangle of its own space (the reels' windows, scroll
// views), through the scissor test: cheaper than a stencil. Under rotation the rectangle's
// axis-aligned bounds clip.
class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    using Node::init;
    bool init(const Rect& clippingRegion);

    void setClippingRegion(const Rect& clippingRegion) { clippingRegion_ = clippingRegion; }
    const Rect& getClippingRegion() const { return clippingRegion_; }
    void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const { return clippingEnabled_; }

    void visit(NodeVisitor& visitor) override;

private:
    Rect clippingRegion_;
    bool clippingEnabled_ = true;
};

}  // namespace engine

#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/scene/NodeVisitor.h"

namespace engine {

class Renderer;

// Asks each visited node to emit its commands. The node's world transform is followed by
// `parentTransform`: a subtree that hangs off no parent (a clipping node's stencil) is drawn
// in the space of the node that owns it.
class RenderVisitor : public NodeVisitor {
public:
    explicit RenderVisitor(Renderer& renderer,
                           const AffineTransform& parentTransform = AffineTransform::identity());

    void visitNode(Node& node) override;
    Renderer& getRenderer() const { return renderer_; }
    // The transform from the node's content to the pass's points.
    AffineTransform transformOf(const Node& node) const;

private:
    Renderer& renderer_;
    AffineTransform parentTransform_;
    bool hasParentTransform_;
};

}  // namespace engine

/*
 * Turns a node visit into draw commands by setting the renderer's global z-order and then calling
 * the node's `draw` with its final transform.
 */
#include "engine/render/RenderVisitor.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

RenderVisitor::RenderVisitor(Renderer& renderer, const AffineTransform& parentTransform)
    : renderer_(renderer),
      parentTransform_(parentTransform),
      hasParentTransform_(parentTransform != AffineTransform::identity()) {}

void RenderVisitor::visitNode(Node& node) {
    // Must come before `draw`, as the renderer stamps each command with the z-order current when
    // it is added.
    renderer_.setGlobalZOrder(node.getGlobalZOrder());
    node.draw(renderer_, transformOf(node));
}

AffineTransform RenderVisitor::transformOf(const Node& node) const {
    const AffineTransform& world = node.getNodeToWorldTransform();
    return hasParentTransform_ ? world.concat(parentTransform_) : world;
}

}  // namespace engine

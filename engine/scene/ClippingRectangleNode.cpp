/*
 * Limits drawing of a node's children to a rectangle by queuing a scissor push before them and a
 * pop after them. The rectangle is kept in the node's own space and transformed anew on each
 * render visit, so it follows the node as it moves. With clipping disabled, or for other visitors,
 * it is a plain Node visit.
 */
#include "engine/scene/ClippingRectangleNode.h"

#include "engine/render/RenderVisitor.h"
#include "engine/render/Renderer.h"

namespace engine {

ClippingRectangleNode* ClippingRectangleNode::create() {
    return createAutoreleased<ClippingRectangleNode>();
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    return createAutoreleased<ClippingRectangleNode>(clippingRegion);
}

bool ClippingRectangleNode::init(const Rect& clippingRegion) {
    clippingRegion_ = clippingRegion;
    return Node::init();
}

void ClippingRectangleNode::visit(NodeVisitor& visitor) {
    auto* renderVisitor = dynamic_cast<RenderVisitor*>(&visitor);
    if (!renderVisitor || !clippingEnabled_ || !isVisible()) {
        Node::visit(visitor);
        return;
    }
    Renderer& renderer = renderVisitor->getRenderer();
    // Moved by (100, 50) without scaling, a region at (0, 0) of 200 by 80 becomes one at (100, 50)
    // of the same size.
    const Rect region = renderVisitor->transformOf(*this).apply(clippingRegion_);
    renderer.setGlobalZOrder(getGlobalZOrder());
    // The unsorted outer group keeps push, content and pop in order; the sorted inner one lets
    // children change places only between them. Each push needs its pop, or the scissor would also
    // cut what is drawn later.
    renderer.pushGroup(false);
    renderer.addCallback([region](Renderer& r) { r.pushScissor(region); });
    renderer.pushGroup(true);
    Node::visit(visitor);
    renderer.popGroup();
    renderer.addCallback([](Renderer& r) { r.popScissor(); });
    renderer.popGroup();
}

}  // namespace engine

/*
 * Clips a node's children to the shape of a separate stencil node by queuing an ordered series of
 * renderer commands. During a render visit it writes the stencil, turns on the test, draws the
 * content and ends the stencil, all inside one group. Because the stencil is not a child, the
 * lifecycle methods forward each event to it by hand. Without a stencil, or for visitors that do
 * not render, the node behaves as a plain Node.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/RenderVisitor.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return createAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return createAutoreleased<ClippingNode>(stencil);
}

bool ClippingNode::init() {
    return Node::init();
}

bool ClippingNode::init(Node* stencil) {
    if (!init()) {
        return false;
    }
    // The node is normally not running yet, so this only stores the stencil, which then enters
    // along with the node in onEnter.
    setStencil(stencil);
    return true;
}

// When the node is running, the old stencil must leave and the new one enter here, since the
// node's own enter and exit events will not come at this point. Null removes the clipping.
void ClippingNode::setStencil(Node* stencil) {
    if (stencil_ && isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::visit(NodeVisitor& visitor) {
    auto* renderVisitor = dynamic_cast<RenderVisitor*>(&visitor);
    if (!renderVisitor || !stencil_ || !isVisible()) {
        Node::visit(visitor);
        return;
    }
    // The stencil steps keep their order; the content is sorted by global z-order inside.
    Renderer& renderer = renderVisitor->getRenderer();
    renderer.setGlobalZOrder(getGlobalZOrder());
    // The outer group is unsorted: sorting could move the content ahead of the stencil write or
    // behind the end of the test. It takes the node's global z-order, so the whole sequence moves
    // as one.
    renderer.pushGroup(false);
    const bool inverted = inverted_;
    // The flag is captured by value, so the queued command does not depend on this node when it
    // runs.
    renderer.addCallback([inverted](Renderer& r) { r.beginStencilWrite(inverted); });
    // The previous override is saved because this node may itself be drawn inside another clipping
    // node's stencil, whose alpha test must continue afterwards.
    const ProgramId outerOverride = renderer.getProgramOverride();
    if (alphaThreshold_ < 1.0f) {
        renderer.setProgramOverride(
            ShaderCache::getInstance()->getAlphaTestProgram(alphaThreshold_)->getId());
    }
    // The stencil gets its own visitor, starting from this node's transform, which places it in
    // the node's space as a child would be.
    RenderVisitor stencilVisitor(renderer, renderVisitor->transformOf(*this));
    stencil_->visit(stencilVisitor);
    // Restored before the content is visited, so the children are not drawn with the alpha-test
    // program.
    renderer.setProgramOverride(outerOverride);
    renderer.addCallback([](Renderer& r) { r.beginStencilTest(); });
    // The content has its own sorted group, so global z-order rearranges the children only between
    // the start and the end of the stencil test.
    renderer.pushGroup(true);
    Node::visit(visitor);
    renderer.popGroup();
    renderer.addCallback([](Renderer& r) { r.endStencil(); });
    renderer.popGroup();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) {
        stencil_->onEnter();
    }
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) {
        stencil_->onEnterTransitionDidFinish();
    }
}

// Exit events reach the stencil before the node, the reverse of the enter events.
void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) {
        stencil_->onExitTransitionDidStart();
    }
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) {
        stencil_->onExit();
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) {
        stencil_->cleanup();
    }
    Node::cleanup();
}

}  // namespace engine

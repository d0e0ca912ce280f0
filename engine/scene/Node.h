#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/NodeGeometry.h"
#include "engine/scene/TransformCache.h"

namespace engine {

class Action;
class NodeVisitor;
class Renderer;
class Scene;

// An element of the scene graph. A parent retains its children and keeps them ordered by local
// z-order, then by order of insertion. Its geometry is a NodeGeometry: `position` is where the
// anchor point sits in the parent; scale and rotation (degrees, clockwise) apply around it.
// Callbacks and actions run only while the node is in the running scene and not paused.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node() = default;
    virtual bool init();
    ~Node() override;

    // Children. Adding a child to a running node enters it; a child has one parent.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Exits the child if running; with `cleanup` its actions, callbacks and listeners stop too.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    // Children in drawing order: local z-order, then order of insertion.
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The first direct child with the tag or name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // The scene this node belongs to, or null.
    Scene* getScene() const;

    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // Drawing order across the tree: higher values are drawn later, equal ones in tree order,
    // each within its clipping node. 0 by default.
    void setGlobalZOrder(float globalZOrder) { globalZOrder_ = globalZOrder; }
    float getGlobalZOrder() const { return globalZOrder_; }

    // Geometry.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return geometry_.position; }
    void setPositionX(float x) { setPosition(Vec2{x, geometry_.position.y}); }
    void setPositionY(float y) { setPosition(Vec2{geometry_.position.x, y}); }
    float getPositionX() const { return geometry_.position.x; }
    float getPositionY() const { return geometry_.position.y; }
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    const Vec2& getAnchorPoint() const { return geometry_.anchorPoint; }
    Vec2 getAnchorPointInPoints() const { return geometry_.anchorPointInPoints(); }
    virtual void setContentSize(const Size& contentSize);
    const Size& getContentSize() const { return geometry_.contentSize; }
    // When set, `position` places the bottom-left corner instead of the anchor point; scale
    // and rotation still turn around the anchor (scenes and layers work this way).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return geometry_.ignoreAnchorPointForPosition; }
    virtual void setScale(float scale);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The horizontal scale; the uniform scale when both are equal.
    float getScale() const { return geometry_.scaleX; }
    float getScaleX() const { return geometry_.scaleX; }
    float getScaleY() const { return geometry_.scaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return geometry_.rotation; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // Transforms, cached until the node or one of its ancestors changes.
    const AffineTransform& getNodeToParentTransform() const;
    const AffineTransform& getParentToNodeTransform() const;
    const AffineTransform& getNodeToWorldTransform() const;
    const AffineTransform& getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with node coordinates relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // Opacity and colour. The displayed values are the node's own, multiplied by the parent's
    // displayed values when the parent cascades them.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacityEnabled_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColorEnabled_; }

    // Life cycle, propagated to the children. Overrides call the base first.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions, scheduled callbacks and event listeners of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Keyed callbacks (see Scheduler): scheduling a key again replaces the old callback.
    using SchedulerCallback = std::function<void(float dt)>;
    // Every frame.
    void schedule(SchedulerCallback callback, const std::string& key);
    // Every `interval` seconds; the first call one interval from now.
    void schedule(SchedulerCallback callback, float interval, const std::string& key);
    // `repeat` more times after the first call, which comes after `delay` seconds.
    void schedule(SchedulerCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(SchedulerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls `update` every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Suspends the node's callbacks and actions; a node outside the running scene is paused.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // Calls `visitor` for this node and its visible descendants in draw order: the children
    // below z-order 0, then the node itself, then the other children. Invisible subtrees are
    // skipped. The tree may change during the walk: it goes over the children as they were when
    // each node was reached, skipping those removed meanwhile.
    virtual void visit(NodeVisitor& visitor);
    // Emits the node's own render commands (not its children's); `transform` maps its content
    // to the points of the pass being drawn. Nodes that draw something override it.
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*transform*/) {}

protected:
    // Hooks for subclasses whose content follows the displayed opacity or colour.
    virtual void onDisplayedOpacityChanged() {}
    virtual void onDisplayedColorChanged() {}

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    void updateDisplayedOpacity(std::uint8_t parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);
    std::uint8_t opacityForChildren() const;
    Color3B colorForChildren() const;
    // The geometry for a change; the cached transforms go stale.
    NodeGeometry& editGeometry();
    std::vector<RefPtr<Node>> snapshotChildren() const;
    void visitChild(Node& child, NodeVisitor& visitor);

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    int localZOrder_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    float globalZOrder_ = 0.0f;

    NodeGeometry geometry_;
    mutable TransformCache transforms_;
    bool visible_ = true;

    std::uint8_t opacity_ = 255;
    std::uint8_t displayedOpacity_ = 255;
    Color3B color_;
    Color3B displayedColor_;
    bool cascadeOpacityEnabled_ = false;
    bool cascadeColorEnabled_ = false;

    bool running_ = false;
    bool transitionFinished_ = false;
    bool paused_ = true;
};

}  // namespace engine

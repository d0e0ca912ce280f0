/*
 * Keeps a tree of nodes and passes state down it: world transforms, displayed opacity and colour,
 * and the running state all depend on the parent. Adding a child links it, refreshes what it
 * inherits and enters it if the parent is running; detaching exits it first, then unlinks it and
 * restores neutral values. Callbacks and actions are held by the Director's scheduler and action
 * manager with the node as their target, so pausing, cleanup and destruction must all reach them
 * there. The life cycle loops go over a snapshot of the children, because the callbacks may add or
 * remove some.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/NodeVisitor.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

Scheduler& scheduler() {
    return Director::getInstance()->getScheduler();
}

ActionManager& actionManager() {
    return Director::getInstance()->getActionManager();
}

// One stack for all nodes, without a lock, so walks must stay on one thread. A nested walk puts
// its entries above those of its caller and takes them off again before returning.
std::vector<Node*>& visitStack() {
    static std::vector<Node*> stack;
    return stack;
}

}  // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // Asks for an existing director only, so that destroying a node late does not go through
    // getInstance().
    if (Director* director = Director::getExistingInstance()) {
        director->getActionManager().removeTarget(this);
        director->getScheduler().unscheduleAllForTarget(this);
        director->getEventDispatcher().removeEventListenersForTarget(this);
    }
    // A child held by someone else outlives this node; its raw parent pointer must not dangle.
    for (const RefPtr<Node>& child : children_) {
        child->parent_ = nullptr;
    }
}

void Node::addChild(Node* child) {
    addChild(child, child->localZOrder_);
}

// The other overloads end here. The child is linked and its inherited values refreshed before it
// enters, so that its onEnter already sees its parent, world transform and displayed colour.
void Node::addChild(Node* child, int localZOrder) {
    ENGINE_ASSERT(child != nullptr && child != this);
    ENGINE_ASSERT(child->parent_ == nullptr);
    insertChild(child, localZOrder);
    child->parent_ = this;
    child->transforms_.invalidateWorld();
    child->updateDisplayedOpacity(opacityForChildren());
    child->updateDisplayedColor(colorForChildren());
    if (running_) {
        child->onEnter();
        // While the parent's own transition is still going on the child is not told; the parent's
        // later onEnterTransitionDidFinish reaches it.
        if (transitionFinished_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    // Needs children_ sorted by z-order and keeps it so. The upper bound puts the child after its
    // equals: adding z-order 0 to children at 0, 0, 1 inserts at index 2.
    const auto position =
        std::upper_bound(children_.begin(), children_.end(), localZOrder,
                         [](int z, const RefPtr<Node>& other) { return z < other->localZOrder_; });
    children_.insert(position, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent_ == this) {
        detachChild(child, cleanup);
    }
}

// The exit callbacks and cleanup run while the child is still linked, so they can use getParent()
// and getScene().
void Node::detachChild(Node* child, bool cleanup) {
    // Erasing the child from children_ drops the parent's reference, which may be the last; this
    // one keeps the child alive for the resets that follow.
    const RefPtr<Node> keepAlive = child;
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The exit callbacks may have removed the child already.
    const auto found = std::find(children_.begin(), children_.end(), keepAlive);
    if (found == children_.end()) {
        return;
    }
    children_.erase(found);
    child->parent_ = nullptr;
    child->transforms_.invalidateWorld();
    // With no parent to inherit from, 255 and white make the displayed values equal the node's own
    // again.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::white());
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Each removal erases from children_, so the loop needs a copy. A child that a callback has
    // already removed fails the parent check in removeChild, and one added meanwhile stays.
    for (const RefPtr<Node>& child : snapshotChildren()) {
        removeChild(child.get(), cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    // Untagged nodes hold kInvalidTag, so searching for it would match the first of them.
    ENGINE_ASSERT(tag != kInvalidTag);
    for (const RefPtr<Node>& child : children_) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const RefPtr<Node>& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    // Only the topmost ancestor is tested, so a node in a detached subtree gets null.
    return const_cast<Scene*>(dynamic_cast<const Scene*>(root));
}

// Setting the same z-order still moves the node: with A, B, C all at 0, setting A to 0 gives B, C,
// A.
void Node::setLocalZOrder(int localZOrder) {
    if (!parent_) {
        localZOrder_ = localZOrder;
        return;
    }
    // Re-inserted as the last of its new z-order, as if it had just been added.
    const RefPtr<Node> keepAlive = this;
    auto& siblings = parent_->children_;
    // A node with a parent is in that parent's children_, so the search finds it; erasing may drop
    // the last other reference, hence keepAlive.
    siblings.erase(std::find(siblings.begin(), siblings.end(), keepAlive));
    parent_->insertChild(this, localZOrder);
}

// Write through the reference at once: a transform read between this call and the write would
// cache the old geometry as current.
NodeGeometry& Node::editGeometry() {
    transforms_.invalidateLocal();
    return geometry_;
}

void Node::setPosition(const Vec2& position) {
    editGeometry().position = position;
}

void Node::setAnchorPoint(const Vec2& anchorPoint) {
    editGeometry().anchorPoint = anchorPoint;
}

void Node::setContentSize(const Size& contentSize) {
    editGeometry().contentSize = contentSize;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    editGeometry().ignoreAnchorPointForPosition = ignore;
}

void Node::setScale(float scale) {
    NodeGeometry& geometry = editGeometry();
    geometry.scaleX = scale;
    geometry.scaleY = scale;
}

void Node::setScaleX(float scaleX) {
    editGeometry().scaleX = scaleX;
}

void Node::setScaleY(float scaleY) {
    editGeometry().scaleY = scaleY;
}

void Node::setRotation(float degrees) {
    editGeometry().rotation = degrees;
}

const AffineTransform& Node::getNodeToParentTransform() const {
    return transforms_.nodeToParent(geometry_);
}

const AffineTransform& Node::getParentToNodeTransform() const {
    return transforms_.parentToNode(geometry_);
}

const AffineTransform& Node::getNodeToWorldTransform() const {
    if (!parent_) {
        return transforms_.nodeToWorld(geometry_, nullptr);
    }
    // Called for its effect: it brings the caches of the ancestors up to date from the root down,
    // because the next line builds on the parent's cache.
    parent_->getNodeToWorldTransform();
    return transforms_.nodeToWorld(geometry_, &parent_->transforms_);
}

const AffineTransform& Node::getWorldToNodeTransform() const {
    // worldToNode() takes no geometry and works from the cache alone, so the world transform must
    // be refreshed first.
    getNodeToWorldTransform();
    return transforms_.worldToNode();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// With content 100 by 50 and anchor (0.5, 0.5), the world position of the bottom-left corner gives
// (-50, -25).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{Vec2{}, geometry_.contentSize});
}

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
    updateDisplayedOpacity(parent_ ? parent_->opacityForChildren() : 255);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacityEnabled_ = enabled;
    // The children need new values in both directions: switching off hands them 255, switching on
    // the displayed opacity.
    for (const RefPtr<Node>& child : children_) {
        child->updateDisplayedOpacity(opacityForChildren());
    }
}

std::uint8_t Node::opacityForChildren() const {
    return cascadeOpacityEnabled_ ? displayedOpacity_ : 255;
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // Adding 127 rounds to the nearest value: 200 under 200 is 40127 / 255 = 157, where plain
    // division would give 156. A parent opacity of 255 leaves the value unchanged.
    displayedOpacity_ = static_cast<std::uint8_t>((opacity_ * parentOpacity + 127) / 255);
    onDisplayedOpacityChanged();
    // Without cascading the children do not depend on this node's opacity, so the update stops
    // here.
    if (cascadeOpacityEnabled_) {
        for (const RefPtr<Node>& child : children_) {
            child->updateDisplayedOpacity(displayedOpacity_);
        }
    }
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    updateDisplayedColor(parent_ ? parent_->colorForChildren() : Color3B::white());
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColorEnabled_ = enabled;
    for (const RefPtr<Node>& child : children_) {
        child->updateDisplayedColor(colorForChildren());
    }
}

Color3B Node::colorForChildren() const {
    return cascadeColorEnabled_ ? displayedColor_ : Color3B::white();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = color_.modulate(parentColor);
    onDisplayedColorChanged();
    if (cascadeColorEnabled_) {
        for (const RefPtr<Node>& child : children_) {
            child->updateDisplayedColor(displayedColor_);
        }
    }
}

std::vector<RefPtr<Node>> Node::snapshotChildren() const {
    return children_;
}

void Node::onEnter() {
    transitionFinished_ = false;
    // Set before the children are entered, so that a child added by one of their callbacks is
    // entered by addChild; the snapshot does not hold it.
    running_ = true;
    resume();
    for (const RefPtr<Node>& child : snapshotChildren()) {
        // A callback may have removed the child, or removed and added it again, in which case
        // addChild has already entered it.
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set first, so that addChild passes the event on to children added during the loop.
    transitionFinished_ = true;
    for (const RefPtr<Node>& child : snapshotChildren()) {
        if (child->parent_ == this && child->running_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    for (const RefPtr<Node>& child : snapshotChildren()) {
        if (child->parent_ == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    // Cleared first, so that a child added by an exit callback is not entered. Pausing only
    // suspends callbacks and actions; cleanup() removes them.
    running_ = false;
    pause();
    for (const RefPtr<Node>& child : snapshotChildren()) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher().removeEventListenersForTarget(this);
    for (const RefPtr<Node>& child : snapshotChildren()) {
        child->cleanup();
    }
}

void Node::schedule(SchedulerCallback callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, key);
}

void Node::schedule(SchedulerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(SchedulerCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // Passing paused_ lets a node schedule before it enters: the callback starts suspended, and
    // resume() in onEnter sets it going.
    scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, paused_);
}

void Node::scheduleOnce(SchedulerCallback callback, float delay, const std::string& key) {
    // A repeat count of 0 means no call after the first.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::scheduleUpdate() {
    // The lambda holds a bare pointer to the node, which the destructor's unscheduling keeps from
    // being called later.
    scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, paused_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float /*dt*/) {}

Action* Node::runAction(Action* action) {
    actionManager().addAction(action, this, paused_);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// Affects this node alone; its children keep running.
void Node::pause() {
    paused_ = true;
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

void Node::visit(NodeVisitor& visitor) {
    if (!visible_) {
        return;
    }
    // The visitor may drop the last outside reference to this node during the walk.
    const RefPtr<Node> keepAlive = this;
    // The children as they are now, retained on one stack shared by every level of the walk,
    // which spares an allocation per node; it may grow during the walk, so it is indexed.
    std::vector<Node*>& stack = visitStack();
    const std::size_t first = stack.size();
    for (const RefPtr<Node>& child : children_) {
        child->retain();
        stack.push_back(child.get());
    }
    const std::size_t end = stack.size();
    std::size_t index = first;
    // The list is sorted, so the children below 0 come first: z-orders -1, 0, 2 are visited as -1,
    // this node, 0, 2. The reference passed on is to the node, not to its stack slot, so the stack
    // may reallocate during the call.
    for (; index < end && stack[index]->localZOrder_ < 0; ++index) {
        visitChild(*stack[index], visitor);
    }
    visitor.visitNode(*this);
    for (; index < end; ++index) {
        visitChild(*stack[index], visitor);
    }
    // Released only after the whole walk, so that a child removed meanwhile can still be examined
    // by visitChild.
    for (index = first; index < end; ++index) {
        stack[index]->release();
    }
    // Gives the level above its stack back at the size it had.
    stack.resize(first);
}

void Node::visitChild(Node& child, NodeVisitor& visitor) {
    // A child removed, or moved to another parent, since the copy was taken is skipped.
    if (child.parent_ == this) {
        child.visit(visitor);
    }
}

}  // namespace engine

#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/TouchHandler.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

class EventTouch;
class Touch;

// A window of the view size (the node's content size) onto a larger container, drawn clipped
// to the window. A touch that begins in the window drags the container along the scroll
// direction once it has moved more than `kDragThreshold` points; released, the container goes
// on with the drag's speed and slows down, and when it ends up past its bounds it bounces
// back. Children added to the scroll view go into the container. The content offset is the
// container's position: it lies between the minimum (view size less container size) and the
// maximum (0, 0) container offsets when at rest.
class ScrollView : public Node, public TouchHandler {
public:
    enum class Direction { Horizontal, Vertical, Both };
    static constexpr float kDragThreshold = 7.0f;
    // The speed kept after each 1/60 s of inertia.
    static constexpr float kDecelerationPerFrame = 0.95f;
    // Inertia ends below this speed (points per second).
    static constexpr float kStopSpeed = 30.0f;
    static constexpr float kBounceSeconds = 0.15f;

    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    using Node::init;
    bool init(const Size& viewSize, Node* container);

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // The window; the same as the content size.
    void setViewSize(const Size& size) { setContentSize(size); }
    const Size& getViewSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    // The size of the scrolled content.
    void setContainerSize(const Size& size);
    const Size& getContainerSize() const { return container_->getContentSize(); }
    Node* getContainer() const { return container_.get(); }

    // Moves the container; animated, it slides there in `kBounceSeconds`. No clamping.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Slides there in `seconds`.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const { return container_->getPosition(); }
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0.0f, 0.0f}; }
    // The offset moved inside the bounds.
    Vec2 clampedOffset(const Vec2& offset) const;

    // With bounce, drags may pull the content past its bounds and it slides back on release;
    // without, it stops at them.
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Whether the current (or last) touch moved the content: a touch that did is no tap.
    bool isTouchMoved() const { return touchMoved_; }
    bool isDragging() const { return dragging_; }
    // Inertia or an animated offset is under way.
    bool isScrolling() const { return motion_ != Motion::None; }

    // Whether a world point lies in the window (the listener of a cell's picture asks it).
    bool isInView(const Vec2& worldPoint) const;

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    void onEnter() override;
    void onExit() override;

protected:
    // Called after every change of the content offset, before the delegate hears of it.
    virtual void onContentOffsetChanged() {}
    bool onTouchBegan(Touch& touch, EventTouch& event) override;
    void onTouchMoved(Touch& touch, EventTouch& event) override;
    void onTouchEnded(Touch& touch, EventTouch& event) override;
    void onTouchCancelled(Touch& touch, EventTouch& event) override;

private:
    enum class Motion { None, Inertia, Slide };

    Vec2 alongDirection(const Vec2& delta) const;
    void moveContent(const Vec2& offset);
    void dragBy(const Vec2& delta);
    void endTouch();
    void stopMotion();
    void startMotion(Motion motion);
    void step(float dt);
    void stepInertia(float dt);
    void stepSlide(float dt);
    // Slides back inside the bounds when outside them.
    void relocate();
    bool isOutOfBounds(const Vec2& offset) const { return clampedOffset(offset) != offset; }

    RefPtr<ClippingRectangleNode> clipper_;
    RefPtr<Node> container_;
    RefPtr<EventListenerTouchOneByOne> touchListener_;
    ScrollViewDelegate* delegate_ = nullptr;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool touchEnabled_ = true;

    int touchId_ = -1;
    Vec2 touchStart_;  // node space
    Vec2 lastTouch_;
    bool touchMoved_ = false;
    bool dragging_ = false;
    Vec2 frameDrag_;  // movement of the current frame's moves
    Vec2 velocity_;   // points per second

    Motion motion_ = Motion::None;
    Vec2 slideFrom_;
    Vec2 slideTo_;
    float slideSeconds_ = 0.0f;
    float slideElapsed_ = 0.0f;
};

}  // namespace engine

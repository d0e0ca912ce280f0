/*
 * Turns touches and program calls into positions of a container node that sits inside a clipping
 * node. While a finger is down, its moves add up in `frameDrag_` and the scheduled step turns them
 * into a speed; the release passes that speed on to inertia or slides the content back inside its
 * bounds. The same step drives both motions, with `motion_` choosing between them. After `init`,
 * the offset changes only through `moveContent`, which calls the subclass hook and then the
 * delegate.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Easing.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"

namespace engine {
namespace {

const std::string kStepKey = "ScrollViewStep";
// The frame length that the per-frame damping factors refer to; `stepInertia` converts real frame
// times into multiples of it.
constexpr float kFrameSeconds = 1.0f / 60.0f;
// Past its bounds, inertia loses this much more speed each 1/60 s.
constexpr float kOutOfBoundsDamping = 0.6f;

EventDispatcher& eventDispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleased<ScrollView>(viewSize, container);
}

bool ScrollView::init(const Size& viewSize, Node* container) {
    if (!Node::init()) {
        return false;
    }
    clipper_ = ClippingRectangleNode::create(Rect{Vec2{}, viewSize});
    container_ = container ? container : Node::create();
    // The offset bounds are counted from the container's corner, so its anchor must not shift it.
    container_->setIgnoreAnchorPointForPosition(true);
    container_->setPosition(0.0f, 0.0f);
    clipper_->addChild(container_.get());
    Node::addChild(clipper_.get(), 0);  // the one-argument form would land in the container
    touchListener_ = EventListenerTouchOneByOne::createSwallowing(*this);
    setContentSize(viewSize);
    return true;
}

void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // The clipper is null until `init` has made it; `init` then sets the size again, which brings
    // the two into line.
    if (clipper_) {
        clipper_->setClippingRegion(Rect{Vec2{}, size});
    }
}

void ScrollView::setContainerSize(const Size& size) {
    container_->setContentSize(size);
}

void ScrollView::addChild(Node* child) {
    container_->addChild(child);
}

void ScrollView::addChild(Node* child, int localZOrder) {
    container_->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    container_->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    container_->addChild(child, localZOrder, name);
}

void ScrollView::onEnter() {
    Node::onEnter();
    // `setTouchEnabled` registers the listener only while the node is running, so a view enabled
    // earlier gets it here. The check prevents a second registration.
    if (touchEnabled_ && !touchListener_->isRegistered()) {
        eventDispatcher().addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    }
}

void ScrollView::onExit() {
    eventDispatcher().removeEventListener(touchListener_.get());
    // The touch must be forgotten before `stopMotion`, which leaves the step scheduled as long as
    // a touch is held.
    touchId_ = -1;
    dragging_ = false;
    stopMotion();
    Node::onExit();
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled) {
        eventDispatcher().removeEventListener(touchListener_.get());
        touchId_ = -1;
        dragging_ = false;
    } else if (isRunning() && !touchListener_->isRegistered()) {
        eventDispatcher().addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    }
}

// A view 100 high over content 300 high at scale 1 gives -200. Content smaller than the view gives
// a positive value.
Vec2 ScrollView::minContainerOffset() const {
    const Size& view = getViewSize();
    const Size& content = getContainerSize();
    return {view.width - content.width * container_->getScaleX(),
            view.height - content.height * container_->getScaleY()};
}

Vec2 ScrollView::clampedOffset(const Vec2& offset) const {
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    // The lower bound is applied last and so wins when the content is smaller than the view: with
    // view 100 and content 60 the bounds are 40 and 0, and every offset becomes 40.
    return {std::max(low.x, std::min(offset.x, high.x)),
            std::max(low.y, std::min(offset.y, high.y))};
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceSeconds);
        return;
    }
    stopMotion();
    moveContent(offset);
}

// Starts from wherever the content is now and replaces a running motion. Nothing moves until the
// next step; a negative duration counts as zero and arrives in that step.
void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    slideFrom_ = getContentOffset();
    slideTo_ = offset;
    slideSeconds_ = std::max(seconds, 0.0f);
    slideElapsed_ = 0.0f;
    startMotion(Motion::Slide);
}

void ScrollView::moveContent(const Vec2& offset) {
    // An unchanged offset is dropped, so neither the hook nor the delegate is called for it.
    if (offset == getContentOffset()) {
        return;
    }
    container_->setPosition(offset);
    onContentOffsetChanged();
    if (delegate_) {
        delegate_->scrollViewDidScroll(this);
    }
}

bool ScrollView::isInView(const Vec2& worldPoint) const {
    return Rect{Vec2{}, getViewSize()}.containsPoint(convertToNodeSpace(worldPoint));
}

Vec2 ScrollView::alongDirection(const Vec2& delta) const {
    switch (direction_) {
        case Direction::Horizontal:
            return {delta.x, 0.0f};
        case Direction::Vertical:
            return {0.0f, delta.y};
        case Direction::Both:
            break;
    }
    return delta;
}

bool ScrollView::onTouchBegan(Touch& touch, EventTouch& /*event*/) {
    // Only one finger is followed at a time; a second one is refused until the first is released.
    if (touchId_ >= 0 || !isVisible() || !isInView(touch.getLocation())) {
        return false;
    }
    // A node can be visible itself and still be hidden by an ancestor, so the whole chain is
    // checked.
    for (const Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) {
            return false;
        }
    }
    touchId_ = touch.getId();
    touchStart_ = convertToNodeSpace(touch.getLocation());
    lastTouch_ = touchStart_;
    touchMoved_ = false;
    dragging_ = false;
    frameDrag_ = {};
    velocity_ = {};
    // Halts inertia or a slide under the finger, yet keeps the step scheduled, because it measures
    // the speed of the drag.
    startMotion(Motion::None);
    return true;
}

void ScrollView::onTouchMoved(Touch& touch, EventTouch& /*event*/) {
    if (touch.getId() != touchId_) {
        return;
    }
    const Vec2 point = convertToNodeSpace(touch.getLocation());
    if (!dragging_) {
        // `lastTouch_` stays at the start until the threshold is passed, so the first drag catches
        // up with the finger: moves to 5 and then 8 points shift the content by 8, not 3.
        if (alongDirection(point - touchStart_).length() <= kDragThreshold) {
            return;
        }
        dragging_ = true;
        touchMoved_ = true;
    }
    dragBy(alongDirection(point - lastTouch_));
    lastTouch_ = point;
}

void ScrollView::dragBy(const Vec2& delta) {
    Vec2 offset = getContentOffset() + delta;
    if (!bounceable_) {
        offset = clampedOffset(offset);
    }
    // Adds up what the content really moves, not the finger, so a view held at its edge without
    // bounce builds up no speed.
    frameDrag_ += offset - getContentOffset();
    moveContent(offset);
}

void ScrollView::onTouchEnded(Touch& touch, EventTouch& /*event*/) {
    if (touch.getId() != touchId_) {
        return;
    }
    // Read before `endTouch` clears `dragging_`. A finger that rests for a frame before release
    // has a speed of zero and starts no inertia.
    const bool fling = dragging_ && velocity_.length() >= kStopSpeed;
    endTouch();
    if (fling) {
        startMotion(Motion::Inertia);
    } else {
        relocate();
    }
}

void ScrollView::onTouchCancelled(Touch& touch, EventTouch& /*event*/) {
    if (touch.getId() != touchId_) {
        return;
    }
    endTouch();
    relocate();
}

void ScrollView::endTouch() {
    touchId_ = -1;
    dragging_ = false;
}

void ScrollView::relocate() {
    const Vec2 inside = clampedOffset(getContentOffset());
    if (inside != getContentOffset()) {
        setContentOffset(inside, true);
    } else {
        stopMotion();
    }
}

void ScrollView::startMotion(Motion motion) {
    motion_ = motion;
    schedule([this](float dt) { step(dt); }, kStepKey);
}

void ScrollView::stopMotion() {
    motion_ = Motion::None;
    // While a touch is held the step must go on, since the speed at release comes from it.
    if (touchId_ < 0) {
        unschedule(kStepKey);
    }
}

void ScrollView::step(float dt) {
    // Ten points dragged during a step of 0.02 s make 500 points per second. A step with no
    // elapsed time is skipped to avoid dividing by zero, and its movement counts towards the next
    // one.
    if (touchId_ >= 0 && dt > 0.0f) {
        velocity_ = frameDrag_ / dt;
        frameDrag_ = {};
    }
    switch (motion_) {
        case Motion::Inertia:
            stepInertia(dt);
            break;
        case Motion::Slide:
            stepSlide(dt);
            break;
        case Motion::None:
            // Ends the step when a touch was dropped without starting a motion, as
            // `setTouchEnabled(false)` does.
            if (touchId_ < 0) {
                unschedule(kStepKey);
            }
            break;
    }
}

void ScrollView::stepInertia(float dt) {
    Vec2 offset = getContentOffset() + velocity_ * dt;
    // Raising the factors to this power makes the slowdown independent of the frame rate: a step
    // of 1/30 s counts as 2 frames and keeps 0.95 * 0.95 = 0.9025 of the speed.
    const float frames = dt / kFrameSeconds;
    velocity_ *= std::pow(kDecelerationPerFrame, frames);
    if (isOutOfBounds(offset)) {
        if (!bounceable_) {
            moveContent(clampedOffset(offset));
            stopMotion();
            return;
        }
        velocity_ *= std::pow(kOutOfBoundsDamping, frames);
    }
    moveContent(offset);
    if (velocity_.length() < kStopSpeed) {
        // Either slides back from beyond the bounds or, when already inside, ends the motion.
        relocate();
    }
}

void ScrollView::stepSlide(float dt) {
    slideElapsed_ += dt;
    // Capping at 1 keeps a late frame from overshooting the target, and a zero duration counts as
    // complete instead of being divided by.
    const float progress =
        slideSeconds_ > 0.0f ? std::min(slideElapsed_ / slideSeconds_, 1.0f) : 1.0f;
    const auto eased = static_cast<float>(easing::quadOut(progress));
    moveContent(slideFrom_ + (slideTo_ - slideFrom_) * eased);
    if (progress >= 1.0f) {
        stopMotion();
    }
}

}  // namespace engine

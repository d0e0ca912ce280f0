/*
 * Builds a modal popup: a dark colour layer holding a centred window node, to which the
 * background, the title picture and the close button are added. The parts are placed from the
 * window's size, so that is fixed before any of them is made. Missing pictures cost only the
 * picture, never the popup. A touch listener on the layer blocks what lies behind, and the close
 * button leads to a virtual method that removes the popup.
 */
#include "ui/PopupLayer.h"

#include "engine/base/Color4B.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/PushButton.h"
#include "ui/CommonUtils.h"

namespace {

constexpr engine::Color4B kVeil{0, 0, 0, 204};
// A plain white frame of texture.plist: the veil drawn with it batches with the window's frames.
constexpr const char* kVeilFrame = "window-white.png";
// The centre of "window-bg.png" that stretches; the rest keeps its size.
constexpr engine::Rect kBackgroundInsets{29.0f, 29.0f, 2.0f, 2.0f};
// The close button's touch area when its picture is missing, so the popup can still be closed.
constexpr engine::Size kFallbackCloseSize{90.0f, 90.0f};

// The frame of that name from the cache; null when it is not there (the cache logs it).
engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

}  // namespace

PopupLayer* PopupLayer::create(const std::string& title, float height, bool hasCloseButton) {
    return engine::createAutoreleased<PopupLayer>(title, height, hasCloseButton);
}

bool PopupLayer::init(const std::string& title, float height, bool hasCloseButton) {
    // Comes first because the centring below reads this layer's content size.
    if (!engine::LayerColor::init(kVeil)) {
        return false;
    }
    // Without the frame the veil is drawn untextured: the same pixels, one draw call more.
    setFillFrame(engine::SpriteFrameCache::getInstance()->findSpriteFrame(kVeilFrame));
    window_ = engine::Node::create();
    // The add methods below read this size for their own placement, so it must be set before they
    // run.
    window_->setContentSize({kWindowWidth, height});
    window_->setAnchorPoint({0.5f, 0.5f});
    window_->setPosition(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
    addChild(window_);
    addBackground();
    if (!title.empty()) {
        addTitle(title);
    }
    if (hasCloseButton) {
        addCloseButton();
    }
    swallowEveryTouch();
    return true;
}

void PopupLayer::addBackground() {
    engine::SpriteFrame* frame = frameNamed(kBackgroundFrame);
    if (frame == nullptr) {
        return;
    }
    engine::NineSliceSprite* background =
        engine::NineSliceSprite::createWithSpriteFrame(frame, kBackgroundInsets);
    const engine::Size& size = window_->getContentSize();
    // Stretches the frame to the whole window; the insets keep its border at its own size.
    background->setPreferredSize(size);
    background->setPosition(size.width / 2.0f, size.height / 2.0f);
    window_->addChild(background);
}

void PopupLayer::addTitle(const std::string& title) {
    engine::SpriteFrame* frame = frameNamed(title);
    // A title whose frame is missing leaves the window without one, and init still succeeds.
    if (frame == nullptr) {
        return;
    }
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrame(frame);
    const engine::Size& size = window_->getContentSize();
    // Measured from the top edge, as y grows upwards: a window 600 high puts the picture's y at
    // 536.
    picture->setPosition(size.width / 2.0f, size.height - kTitleTopOffset);
    window_->addChild(picture);
}

void PopupLayer::addCloseButton() {
    closeButton_ = engine::PushButton::create();
    if (engine::SpriteFrame* frame = frameNamed(kCloseFrame)) {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrame(frame);
        const engine::Size& pictureSize = picture->getContentSize();
        // The touch area is larger than the picture: a 60 by 60 picture gives a 90 by 90 button,
        // with the picture centred at 45, 45. The size is set before the picture is placed, since
        // its position is read from the button.
        closeButton_->setPreferredSize(
            {pictureSize.width * kCloseTouchScale, pictureSize.height * kCloseTouchScale});
        picture->setPosition(closeButton_->getContentSize().width / 2.0f,
                             closeButton_->getContentSize().height / 2.0f);
        closeButton_->addChild(picture);
    } else {
        closeButton_->setPreferredSize(kFallbackCloseSize);
    }
    closeButton_->addTargetWithActionForControlEvents(
        this,
        [this](engine::Control* sender, engine::Control::EventType event) {
            // Goes through the virtual method, so a subclass's override runs on a tap.
            closeBtnTouchUpInside(sender, event);
        },
        engine::Control::EventType::TouchUpInside);
    const engine::Size& size = window_->getContentSize();
    // For a window 600 high this is 945, 585, just inside the upper right corner.
    closeButton_->setPosition(size.width - kCloseCornerOffset, size.height - kCloseCornerOffset);
    // Order 1 keeps the button above the background and above controls a subclass later adds at
    // order 0.
    window_->addChild(closeButton_, 1);
}

void PopupLayer::swallowEveryTouch() {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->setOnTouchBegan([](engine::Touch&, engine::EventTouch&) { return true; });
    // Tied to this layer's place in the scene graph, so controls drawn in front of it, such as the
    // close button, are offered a touch before the veil claims it.
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

void PopupLayer::closeBtnTouchUpInside(engine::Ref* /*sender*/,
                                       engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    // The parent may hold the last reference, so the popup can be gone after this call; an
    // override that calls this method should not touch members afterwards.
    removeFromParentAndCleanup(true);
}

/*
 * Builds a black screen with a sliced bar along its top edge, sized from the layer's own content
 * size. The background goes in first and the bar at z-order 1, so the bar stays above content that
 * the host adds later at order 0. A tap on the bar's button removes this layer's parent, which
 * takes this layer away with it.
 */
#include "tournament/LayerTopBarStandIn.h"

#include "engine/base/Color4B.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "ui/CommonUtils.h"

namespace {

constexpr engine::Rect kBarInsets{2.0f, 39.0f, 1.0f, 2.0f};
constexpr float kButtonSide = 75.0f;
// Measured inside the bar, since the button and the caption are its children: 2.5 above the middle
// of its height of 80.
constexpr float kItemY = 42.5f;

}  // namespace

LayerTopBarStandIn* LayerTopBarStandIn::create() {
    return engine::createAutoreleased<LayerTopBarStandIn>();
}

bool LayerTopBarStandIn::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    const engine::Size& size = getContentSize();
    addChild(engine::LayerColor::create({0, 0, 0, 255}, size.width, size.height));
    addBar();
    return true;
}

void LayerTopBarStandIn::addBar() {
    const engine::Size& size = getContentSize();
    engine::NineSliceSprite* bar =
        engine::NineSliceSprite::createWithSpriteFrameName("home-top-bg.png", kBarInsets);
    // Without the picture there is no bar and so no back button or caption either, yet `init`
    // still succeeds.
    if (bar == nullptr) {
        return;
    }
    bar->setName(kBarName);
    bar->setPreferredSize({size.width, kBarHeight});
    bar->setPosition(size.width / 2.0f, size.height - kBarHeight / 2.0f);
    addChild(bar, 1);

    engine::PushButton* back = engine::PushButton::create();
    back->setName(kBackName);
    back->setPreferredSize({kButtonSide, kButtonSide});
    back->setPosition(kButtonSide / 2.0f, kItemY);
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("home-top-back.png")) {
        picture->setPosition(kButtonSide / 2.0f, kButtonSide / 2.0f);
        back->addChild(picture);
    }
    back->addTargetWithActionForControlEvents(
        this,
        [this](engine::Control*, engine::Control::EventType) {
            CommonUtils::playClickSound();
            // The parent is the hosting layer. Nothing may use `this` after the removal, which can
            // destroy it.
            if (getParent() != nullptr) {
                getParent()->removeFromParent();
            }
        },
        engine::Control::EventType::TouchUpInside);
    bar->addChild(back);

    engine::Label* caption = engine::Label::createWithSystemFont(
        kCaption, CommonUtils::getSystemFont(false, SystemFontWeight::Regular), 24.0f);
    caption->setPosition(size.width / 2.0f, kItemY);
    bar->addChild(caption);
}

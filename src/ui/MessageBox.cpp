#include "ui/MessageBox.h"

#include <memory>
#include <utility>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "ui/ResourceNames.h"
#include "ui/SystemFont.h"

namespace {

constexpr const char* kBoxFrame = ResourceNames::kWindowBackground;
constexpr const char* kPictureFrame = ResourceNames::kMessagePicture;
const engine::Rect kCapInsets{29.0f, 29.0f, 2.0f, 2.0f};
// The picture juts this far out of the box's left edge.
constexpr float kPictureOverhang = 30.0f;
constexpr float kPictureY = 2.0f;
constexpr float kTextMargin = 50.0f;
constexpr float kTextPadding = 60.0f;

// The frame of that name; null when it is missing (the cache logs it).
engine::SpriteFrame* frameNamed(const char* name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// The framed panel; a bare node of the same role when its picture is missing, so the text
// still shows.
engine::Node* createBox() {
    if (engine::SpriteFrame* frame = frameNamed(kBoxFrame)) {
        return engine::NineSliceSprite::createWithSpriteFrame(frame, kCapInsets);
    }
    engine::Node* box = engine::Node::create();
    box->setAnchorPoint({0.5f, 0.5f});
    return box;
}

// The text wraps inside the area right of the picture when it is wider than that area (or
// measures nothing); the box grows with the text but is never lower than the minimum.
engine::Label* createText(const std::string& text, float areaWidth) {
    engine::Label* label = engine::Label::createWithSystemFont(
        text, SystemFont::getSystemFont(false, SystemFontWeight::Regular), MessageBox::kFontSize,
        {}, engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    const float maxWidth = areaWidth - kTextMargin;
    const float naturalWidth = label->getContentSize().width;
    if (naturalWidth > maxWidth || naturalWidth == 0.0f) {
        label->setDimensions(maxWidth, 0.0f);
    }
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

}  // namespace

engine::Layer* MessageBox::show(const std::string& text, float seconds,
                                std::function<void()> onClose) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    scene->removeChildByName(kNodeName);
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer, kZOrder, kNodeName);

    engine::Node* box = createBox();
    float pictureRight = 0.0f;
    if (engine::SpriteFrame* frame = frameNamed(kPictureFrame)) {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrame(frame);
        picture->setAnchorPoint({0.0f, 0.0f});
        picture->setPosition(-kPictureOverhang, kPictureY);
        box->addChild(picture);
        pictureRight = picture->getContentSize().width - kPictureOverhang;
    }
    const float areaWidth = kBoxWidth - pictureRight;
    engine::Label* label = createText(text, areaWidth);
    const float textHeight = label->getContentSize().height + kTextPadding;
    const float boxHeight = textHeight > kMinimumBoxHeight ? textHeight : kMinimumBoxHeight;
    label->setPosition(kBoxWidth - areaWidth / 2.0f, boxHeight / 2.0f);
    box->addChild(label);
    box->setContentSize({kBoxWidth, boxHeight});
    const engine::Size& layerSize = layer->getContentSize();
    box->setPosition(layerSize.width / 2.0f, layerSize.height / 2.0f);
    layer->addChild(box);

    auto closing = std::make_shared<const std::function<void()>>(std::move(onClose));
    layer->runAction(engine::Sequence::create(
        engine::DelayTime::create(seconds),
        engine::CallFunc::create([layer, closing] { close(*layer, *closing); })));
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->setOnTouchBegan([](engine::Touch&, engine::EventTouch&) { return true; });
    listener->setOnTouchEnded(
        [layer, closing](engine::Touch&, engine::EventTouch&) { close(*layer, *closing); });
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, layer);
    return layer;
}

// Removing the layer stops its timer and its listener, so a message closes once; onClose is
// copied first because the removal frees the callbacks that hold it.
void MessageBox::close(engine::Layer& layer, const std::function<void()>& onClose) {
    if (layer.getParent() == nullptr) {
        return;
    }
    const std::function<void()> run = onClose;
    layer.removeFromParent();
    if (run) {
        run();
    }
}

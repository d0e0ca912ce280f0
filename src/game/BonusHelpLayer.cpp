/*
 * Draws a dim veil and, for each target point, a gold text in a stretched box, a dot on the point
 * and a line from the dot to the box. init() builds the call-outs in order and then registers one
 * touch listener, which takes the whole layer away. No field is kept: the layout is worked out
 * once from the targets handed in.
 */
#include "game/BonusHelpLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "lobby/NodeFactory.h"

namespace {

constexpr engine::Color4B kGold{255, 215, 0, 255};
constexpr engine::Rect kBoxInsets{20.0f, 20.0f, 50.0f, 28.0f};
constexpr float kFontSize = 40.0f;
constexpr float kMinimumHeight = 68.0f;
// Where each call-out stands against its target: the bars' and the lucky box's inside the
// ring, go's beside it on the left, the chips' between the read-outs and the bars, so that no
// two call-outs overlap.
constexpr engine::Vec2 kOffsets[BonusHelpLayer::kCallouts] = {
    {-479.0f, 102.0f}, {-591.0f, 0.0f}, {-271.0f, -85.0f}, {128.0f, -73.0f}};

constexpr float kPi = 3.14159265f;

}  // namespace

BonusHelpLayer* BonusHelpLayer::create(const Targets& targets) {
    return engine::createAutoreleased<BonusHelpLayer>(targets);
}

bool BonusHelpLayer::init(const Targets& targets) {
    if (!engine::LayerColor::init({0, 0, 0, 51})) {
        return false;
    }
    for (int index = 0; index < kCallouts; ++index) {
        addCallout(index, targets[static_cast<std::size_t>(index)]);
    }
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->setOnTouchBegan([this](engine::Touch&, engine::EventTouch&) {
        removeFromParent();
        return true;
    });
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
    return true;
}

void BonusHelpLayer::addCallout(int index, const engine::Vec2& target) {
    engine::Label* text = NodeFactory::label(
        NodeFactory::text(NodeFactory::numbered("BonusIntro_%d", index)), kFontSize);
    text->setTextColor(kGold);
    const engine::Size textSize = text->getContentSize();
    // The box grows with the text: a text 40 high asks for 60 and gets the minimum of 68, one 60
    // high gets 80.
    const engine::Size boxSize{textSize.width + 100.0f,
                               std::max(kMinimumHeight, textSize.height + 20.0f)};
    engine::Node* box = NodeFactory::nineSlice("sgame-help-lable.png", kBoxInsets, boxSize);
    const engine::Vec2 offset = kOffsets[index];
    const float width = getContentSize().width;
    engine::Vec2 at{target.x + offset.x, target.y + offset.y};
    // Keeps the whole box inside the layer sideways. The line is measured after this, so it
    // follows a shifted box. std::clamp needs a box no wider than the layer.
    at.x = std::clamp(at.x, boxSize.width / 2.0f, width - boxSize.width / 2.0f);
    box->setPosition(at);
    text->setPosition(boxSize.width / 2.0f, boxSize.height / 2.0f);
    box->addChild(text);

    engine::Sprite* line = NodeFactory::sprite("sgame-help-line.png");
    const engine::Vec2 span{at.x - target.x, at.y - target.y};
    const float length = std::sqrt(span.x * span.x + span.y * span.y);
    // At least 1, so that an empty picture does not lead to a division by zero below.
    const float lineLength = std::max(1.0f, line->getContentSize().width);
    line->setAnchorPoint({0.0f, 0.5f});
    line->setPosition(target);
    line->setScaleX(length / lineLength);
    // The line is anchored at its left end on the target. atan2 counts counter-clockwise and the
    // node turns clockwise, hence the minus: an offset of (-591, 0) gives a length of 591 and -180
    // degrees.
    line->setRotation(-std::atan2(span.y, span.x) * 180.0f / kPi);
    addChild(line);
    engine::Sprite* point = NodeFactory::sprite("sgame-help-point.png");
    point->setPosition(target);
    addChild(point);
    // Added last, so the box covers the end of the line, which runs to the box's centre.
    addChild(box);
}

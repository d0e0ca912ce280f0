#include "game/PaytableLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/PushButton.h"
#include "game/PaytablePages.h"
#include "lobby/CommonTopLayer.h"
#include "lobby/NodeFactory.h"
#include "ui/CommonUtils.h"

namespace {

constexpr engine::Color3B kGold{255, 215, 0};
constexpr engine::Rect kBottomInsets{2.0f, 62.0f, 1.0f, 1.0f};
constexpr float kTabHeight = 120.0f;
constexpr float kTabY = 60.0f;
constexpr const char* kTabKeys[PaytablePages::kPageCount] = {"Scoring", "Special", "Rule"};

}  // namespace

PaytableLayer* PaytableLayer::create(int page, PaytableTheme theme) {
    return engine::createAutoreleased<PaytableLayer>(page, theme);
}

bool PaytableLayer::init(int page, PaytableTheme theme) {
    if (!engine::Layer::init()) {
        return false;
    }
    setName(kName);
    page_ = page;
    theme_ = theme;
    engine::SpriteFrameCache& frames = *engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("texturegame.plist");
    frames.addSpriteFramesWithFile(NodeFactory::numbered("texturetheme%d.plist", theme_.gid));
    const engine::Size size = getContentSize();
    CommonTopLayer* topBar = CommonTopLayer::create(CTLParentLayer, false);
    addChild(topBar);
    contentNode_ = engine::Layer::create();
    contentNode_->setName(kContentName);
    contentNode_->setContentSize(
        {size.width, size.height - (topBar->getBarHeight() + kBottomHeight)});
    contentNode_->setPosition(0.0f, kBottomHeight);
    addChild(contentNode_);
    addTabs();
    return true;
}

void PaytableLayer::addTabs() {
    const engine::Size size = getContentSize();
    engine::Node* bar =
        NodeFactory::nineSlice("home-bottom-bg.png", kBottomInsets, {size.width, kBottomHeight});
    bar->setPosition(size.width / 2.0f, kBottomHeight / 2.0f);
    addChild(bar);
    const float tabWidth = size.width / PaytablePages::kPageCount;
    for (int tab = 1; tab < PaytablePages::kPageCount; ++tab) {
        engine::Sprite* line = NodeFactory::sprite("home-bottom-line.png");
        line->setPosition(tab * tabWidth, kTabY);
        addChild(line);
    }
    for (int tab = 0; tab < PaytablePages::kPageCount; ++tab) {
        engine::PushButton* button = engine::PushButton::create(
            NodeFactory::text(kTabKeys[tab]),
            CommonUtils::getSystemFont(false, SystemFontWeight::Medium), 40.0f);
        button->setName(NodeFactory::numbered(kTabName, tab));
        button->setTag(tab);
        button->setPreferredSize({tabWidth, kTabHeight});
        button->setPosition((tab + 0.5f) * tabWidth, kTabY);
        if (tab == page_) {
            button->setEnabled(false);
            button->setTitleColorForState(kGold, engine::Control::State::Disabled);
        }
        button->addTargetWithActionForControlEvents(
            this,
            [this](engine::Control* sender, engine::Control::EventType event) {
                funcBtnTouchUpInside(sender, event);
            },
            engine::Control::EventType::TouchUpInside);
        addChild(button);
    }
}

void PaytableLayer::onEnter() {
    engine::Layer::onEnter();
    contentNode_->removeAllChildren();
    PaytablePages::build(page_, *contentNode_, theme_, getContentSize().width);
}

void PaytableLayer::funcBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType) {
    CommonUtils::playClickSound();
    auto* tab = dynamic_cast<engine::Node*>(sender);
    engine::Node* parent = getParent();
    PaytableLayer* next = tab != nullptr ? create(tab->getTag(), theme_) : nullptr;
    if (parent == nullptr || next == nullptr) {
        return;
    }
    // The new page first, this one last: removing may free this layer.
    parent->addChild(next, getLocalZOrder());
    removeFromParent();
}

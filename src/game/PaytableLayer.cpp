/*
 * Shows one help page at a time and changes pages by swapping the whole layer. init loads the
 * sheets, then sets up the top bar, the content area and the tabs; onEnter fills the content
 * through PaytablePages, which needs those sheets. A tab's tag is the number of the page it opens,
 * and the new layer takes over this one's theme, parent and z-order.
 */
#include "game/PaytableLayer.h"

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/PaytablePages.h"
#include "lobby/CommonTopLayer.h"
#include "lobby/NodeFactory.h"
#include "ui/CommonUtils.h"

namespace {

// In page order, because a tab's tag is used as the page number.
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
    // Set before addTabs, which passes the page on to the tab bar.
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
    // The content fills what the top bar and the tabs leave free, so the bar must exist before its
    // height is read here.
    contentNode_->setContentSize(
        {size.width, size.height - (topBar->getBarHeight() + kBottomHeight)});
    contentNode_->setPosition(0.0f, kBottomHeight);
    addChild(contentNode_);
    addTabs();
    return true;
}

void PaytableLayer::addTabs() {
    std::vector<std::string> titles;
    for (const char* key : kTabKeys) {
        titles.push_back(NodeFactory::text(key));
    }
    PageTabBar::add(*this, getContentSize().width, titles, kTabName, page_, this,
                    [this](engine::Control* sender, engine::Control::EventType event) {
                        funcBtnTouchUpInside(sender, event);
                    });
}

void PaytableLayer::onEnter() {
    engine::Layer::onEnter();
    // Entering again would otherwise lay a second copy of the page over the first.
    contentNode_->removeAllChildren();
    PaytablePages::build(page_, *contentNode_, theme_, getContentSize().width);
}

void PaytableLayer::funcBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType) {
    CommonUtils::playClickSound();
    auto* tab = dynamic_cast<engine::Node*>(sender);
    engine::Node* parent = getParent();
    // A sender that is no node, or a layer that cannot be created, leaves the present page
    // standing.
    PaytableLayer* next = tab != nullptr ? create(tab->getTag(), theme_) : nullptr;
    if (parent == nullptr || next == nullptr) {
        return;
    }
    // The new page first, this one last: removing may free this layer.
    parent->addChild(next, getLocalZOrder());
    removeFromParent();
}

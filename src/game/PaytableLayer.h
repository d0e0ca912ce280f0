#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Control.h"
#include "game/PaytableTheme.h"
#include "lobby/PageTabBar.h"

// The slot machine's full-screen help: the top bar, a content area and three tabs at the
// bottom ("Scoring", "Special", "Rule"). A tab replaces this layer by the page it names; the
// new layer is added before this one leaves, so nothing runs on a freed layer.
class PaytableLayer : public engine::Layer {
public:
    static constexpr const char* kName = "PaytableLayer";
    static constexpr const char* kContentName = "Content";
    static constexpr const char* kTabName = "Tab%d";
    static constexpr float kBottomHeight = PageTabBar::kHeight;

    static PaytableLayer* create(int page, PaytableTheme theme);

    using engine::Layer::init;
    bool init(int page, PaytableTheme theme);
    // Builds the page into the content area, each time the layer enters the screen.
    void onEnter() override;

    void funcBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);

    int getPage() const { return page_; }

private:
    void addTabs();

    int page_ = 0;
    PaytableTheme theme_;
    engine::Layer* contentNode_ = nullptr;
};

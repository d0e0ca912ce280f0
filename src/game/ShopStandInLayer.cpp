/*
 * Puts a single centred caption into the window that PopupLayer provides.
 */
#include "game/ShopStandInLayer.h"

#include "engine/text/Label.h"
#include "game/GameWidgets.h"

namespace {

constexpr float kCaptionSize = 40.0f;

}  // namespace

ShopStandInLayer* ShopStandInLayer::create() {
    auto* layer = new ShopStandInLayer();
    if (!layer->init()) {
        // Not yet in the autorelease pool, so a failed layer must be deleted by hand. A successful
        // one is the pool's, and the caller has to add or retain it.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ShopStandInLayer::init() {
    if (!PopupLayer::init("", kHeight, true)) {
        return false;
    }
    setName(kName);
    engine::Node* window = getWindow();
    engine::Label* caption =
        GameWidgets::label(kCaption, false, SystemFontWeight::Regular, kCaptionSize);
    caption->setName("Caption");
    caption->setPosition(window->getContentSize().width / 2, window->getContentSize().height / 2);
    window->addChild(caption);
    return true;
}

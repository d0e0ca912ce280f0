/*
 * Builds a popup with one centred caption made of the screen's name and a localized line below it.
 * While the popup is in the running scene it also keeps its overlay hold raised.
 */
#include "lobby/PlaceholderPopup.h"

#include "engine/text/Label.h"
#include "lobby/NodeFactory.h"

namespace {

constexpr float kCaptionFontSize = 36.0f;
constexpr float kCaptionMargin = 80.0f;

}  // namespace

PlaceholderPopup* PlaceholderPopup::create(const std::string& screen) {
    return engine::createAutoreleased<PlaceholderPopup>(screen);
}

bool PlaceholderPopup::init(const std::string& screen) {
    if (!PopupLayer::init("", kHeight, true)) {
        return false;
    }
    screen_ = screen;
    setName(kName);
    engine::Label* caption =
        NodeFactory::label(screen + "\n" + NodeFactory::text(kCaptionKey), kCaptionFontSize);
    caption->setName(kCaptionName);
    caption->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    // The width is the window less 80 on each side, and a height of 0 lets the wrapped text take
    // as many lines as it needs.
    caption->setDimensions(kWindowWidth - 2.0f * kCaptionMargin, 0.0f);
    const engine::Size& size = getWindow()->getContentSize();
    caption->setPosition(size.width / 2.0f, size.height / 2.0f);
    getWindow()->addChild(caption);
    return true;
}

void PlaceholderPopup::onEnter() {
    PopupLayer::onEnter();
    hold_.raise();
}

void PlaceholderPopup::onExit() {
    // Mirrors onEnter in reverse order: the hold is released before the base class leaves, so each
    // raise is paired with one release.
    hold_.release();
    PopupLayer::onExit();
}

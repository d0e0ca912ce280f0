/*
 * Shows a window with one centred caption built from the given screen name, and keeps the overlay
 * hold raised from entering the scene until leaving it.
 */
#include "lobby/ComingNextPopup.h"

#include "engine/text/Label.h"
#include "ui/SystemFont.h"

namespace {

constexpr float kFontSize = 40.0f;

}  // namespace

ComingNextPopup* ComingNextPopup::create(const std::string& screen) {
    return engine::createAutoreleased<ComingNextPopup>(screen);
}

bool ComingNextPopup::init(const std::string& screen) {
    if (!PopupLayer::init("", kHeight, true)) {
        return false;
    }
    // The full text is kept so that getCaption returns the same string the label shows.
    caption_ = screen + " — coming next";
    engine::Label* caption = engine::Label::createWithSystemFont(
        caption_, SystemFont::getSystemFont(false, SystemFontWeight::Medium), kFontSize);
    caption->setName(kCaptionName);
    caption->setPosition(kWindowWidth / 2.0f, kHeight / 2.0f);
    getWindow()->addChild(caption);
    return true;
}

void ComingNextPopup::onEnter() {
    PopupLayer::onEnter();
    hold_.raise();
}

void ComingNextPopup::onExit() {
    // Leaving mirrors entering: the hold goes before the base class.
    hold_.release();
    PopupLayer::onExit();
}

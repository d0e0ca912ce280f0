/*
 * Builds the labels and buttons that the account popups share, and swaps one popup for another.
 * Texts are looked up by key in the string table, and button combines that lookup with label, an
 * outline and a stretched picture.
 */
#include "account/AccountWidgets.h"

#include "device/LocalLanguage.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "ui/CommonUtils.h"

namespace {

// The centre of the common button pictures that stretches.
constexpr engine::Rect kButtonInsets{32.0f, 29.0f, 1.0f, 2.0f};

}  // namespace

std::string AccountWidgets::text(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

std::string AccountWidgets::languageFrame(const std::string& chinese, const std::string& english) {
    return LocalLanguage::isChinese() ? chinese : english;
}

engine::Label* AccountWidgets::label(const std::string& text, float size,
                                     const engine::Color4B& color) {
    engine::Label* label = engine::Label::createWithSystemFont(
        text, CommonUtils::getSystemFont(false, SystemFontWeight::Regular), size);
    label->setTextColor(color);
    return label;
}

// `titleKey` is a string table key rather than the text shown. `onTap` must hold a function,
// because calling an empty std::function throws.
engine::PushButton* AccountWidgets::button(const std::string& name, const std::string& titleKey,
                                           const ButtonStyle& style, float width, float height,
                                           std::function<void()> onTap) {
    engine::Label* title = label(text(titleKey), kButtonTitleSize, {255, 255, 255, 255});
    title->enableOutline(style.outline, kButtonOutlineWidth);
    engine::NineSliceSprite* background =
        engine::NineSliceSprite::createWithSpriteFrameName(style.frame, kButtonInsets);
    engine::PushButton* button = engine::PushButton::create(title, background);
    button->setCapInsets(kButtonInsets);
    button->setPreferredSize({width, height});
    button->setName(name);
    // The callback is moved into the handler, which drops the control and event arguments so that
    // callers need only a plain function.
    button->addTargetWithActionForControlEvents(
        nullptr,
        [onTap = std::move(onTap)](engine::Control*, engine::Control::EventType) { onTap(); },
        engine::Control::EventType::TouchUpInside);
    return button;
}

void AccountWidgets::replace(engine::Node* current, engine::Node* next) {
    // The parent is read before `current` is removed, since removal detaches it and may destroy
    // it. `next` must not be used afterwards unless it was added here, which takes a parent.
    engine::Node* parent = current->getParent();
    if (next != nullptr && parent != nullptr) {
        parent->addChild(next);
    }
    // This runs for a null `next` too, so `current` is then removed with nothing in its place.
    current->removeFromParentAndCleanup(true);
}

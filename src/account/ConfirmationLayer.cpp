/*
 * Lays out a popup that asks a question, with a confirm button on the left and a cancel button on
 * the right. The derived class supplies the titles, message key and message placement through
 * Content, and reacts by overriding the two touch handlers that the buttons call.
 */
#include "account/ConfirmationLayer.h"

#include "account/AccountWidgets.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"

namespace {

constexpr float kButtonWidth = 200.0f;
constexpr float kButtonHeight = 60.0f;
constexpr float kButtonY = 95.0f;
// Between each button and the window's middle.
constexpr float kButtonGap = 45.0f;
constexpr engine::Color4B kMessageColour{255, 255, 255, 255};

}  // namespace

bool ConfirmationLayer::init(const Content& content) {
    // The base init comes first, since the message and buttons are placed by the window's size and
    // added to it. When it fails, neither is created.
    if (!PopupLayer::init(AccountWidgets::languageFrame(content.chineseTitle, content.englishTitle),
                          kHeight, false)) {
        return false;
    }
    getWindow()->setName("Window");
    addMessage(content);
    addButtons();
    return true;
}

void ConfirmationLayer::addMessage(const Content& content) {
    message_ = AccountWidgets::label(AccountWidgets::text(content.messageKey), kMessageSize,
                                     kMessageColour);
    // Only a positive width fixes the label's dimensions; 0 leaves them unset.
    if (content.messageWidth > 0.0f) {
        message_->setDimensions(content.messageWidth, 0.0f);
    }
    message_->setHorizontalAlignment(engine::TextHAlignment::Center);
    message_->setPosition(getWindow()->getContentSize().width / 2.0f, content.messageY);
    message_->setName("Message");
    getWindow()->addChild(message_);
}

void ConfirmationLayer::addButtons() {
    const float centre = getWindow()->getContentSize().width / 2.0f;
    // Half a button plus the gap: 200 / 2 + 45 = 145. The button centres are thus 290 apart, which
    // leaves 90 between their facing edges.
    const float offset = kButtonWidth / 2.0f + kButtonGap;
    // The lambda calls a virtual handler, so the derived class's override runs, and the sender it
    // receives is this layer rather than the button. It holds a plain `this`, so the layer must
    // outlive the button's taps.
    engine::PushButton* confirm = AccountWidgets::button(
        "ConfirmButton", "Confirm", AccountWidgets::kRed, kButtonWidth, kButtonHeight,
        [this] { confirmBtnTouchUpInside(this, engine::Control::EventType::TouchUpInside); });
    confirm->setPosition(centre - offset, kButtonY);
    getWindow()->addChild(confirm);
    // Cancel has no handler of its own: it shares the close handler, so an override of that one
    // decides what both do.
    engine::PushButton* cancel = AccountWidgets::button(
        "CancelButton", "Cancel", AccountWidgets::kBlue, kButtonWidth, kButtonHeight,
        [this] { closeBtnTouchUpInside(this, engine::Control::EventType::TouchUpInside); });
    cancel->setPosition(centre + offset, kButtonY);
    getWindow()->addChild(cancel);
}

#pragma once

#include <string>

#include "engine/ui/Control.h"
#include "ui/PopupLayer.h"

namespace engine {
class Label;
}  // namespace engine

// The shape of the settings family's yes-or-no popups: a title picture, a message and the
// Confirm and Cancel buttons, without a close button. Confirm runs `confirmBtnTouchUpInside`,
// Cancel the popup's `closeBtnTouchUpInside`.
class ConfirmationLayer : public PopupLayer {
public:
    static constexpr float kHeight = 500.0f;
    static constexpr float kMessageSize = 36.0f;

    struct Content {
        std::string chineseTitle;
        std::string englishTitle;
        std::string messageKey;
        float messageY = 0.0f;
        // The widest the message may be before it wraps; 0 for no limit.
        float messageWidth = 0.0f;
    };

    using PopupLayer::init;
    bool init(const Content& content);

    virtual void confirmBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event) = 0;

    engine::Label* getMessage() const { return message_; }

private:
    void addMessage(const Content& content);
    void addButtons();

    // A child of the window: the node tree keeps it alive.
    engine::Label* message_ = nullptr;
};

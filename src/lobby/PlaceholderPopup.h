#pragma once

#include <string>

#include "ui/OverlayHold.h"
#include "ui/PopupLayer.h"

// Stands in for a screen that is not in the game yet (the shop, VIP, bank and settings
// popups): a small popup whose caption says on screen that this screen comes later. The
// rewards and settings screens replace it; see docs/architecture.md.
class PlaceholderPopup : public PopupLayer {
public:
    static constexpr float kHeight = 500.0f;
    static constexpr const char* kName = "PlaceholderPopup";
    static constexpr const char* kCaptionKey = "ScreenComingLater";
    static constexpr const char* kCaptionName = "PlaceholderCaption";

    // `screen` names the missing screen in the caption ("Shop").
    static PlaceholderPopup* create(const std::string& screen);

    using PopupLayer::init;
    bool init(const std::string& screen);

    const std::string& getScreen() const { return screen_; }

    void onEnter() override;
    void onExit() override;

private:
    std::string screen_;
    OverlayHold hold_;
};

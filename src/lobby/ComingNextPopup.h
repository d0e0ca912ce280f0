#pragma once

#include <string>

#include "ui/OverlayHold.h"
#include "ui/PopupLayer.h"

// A stand-in for a popup or page that is not built yet (invitations, VIP, shop, lottery, bank):
// a closable window whose caption says which screen comes next. Listed as a stand-in in
// docs/architecture.md; the screen that replaces it removes its use.
class ComingNextPopup : public PopupLayer {
public:
    static constexpr const char* kCaptionName = "Caption";
    static constexpr float kHeight = 360.0f;

    // `screen` names what comes next ("Tournaments"); the caption reads "<screen> — coming next".
    static ComingNextPopup* create(const std::string& screen);
    using PopupLayer::init;
    bool init(const std::string& screen);

    const std::string& getCaption() const { return caption_; }

    // Over the slot machine it holds the spins while open.
    void onEnter() override;
    void onExit() override;

private:
    std::string caption_;
    OverlayHold hold_;
};

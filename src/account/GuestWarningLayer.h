#pragma once

#include "account/ConfirmationLayer.h"

// Warns that a guest account lives on this device only. Confirm signs in as the device's guest
// (once the server's clock is known) and closes at once; the player's scene follows the login,
// or "LoginFailed2". Cancel only closes it.
class GuestWarningLayer : public ConfirmationLayer {
public:
    static constexpr const char* kName = "GuestWarningLayer";
    static constexpr float kMessageY = 270.0f;
    // The message's width is the window's less this.
    static constexpr float kMessageMargins = 64.0f;
    static constexpr float kMessageSeconds = 1.0f;

    static GuestWarningLayer* create();
    bool init() override;

    void confirmBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event) override;
};

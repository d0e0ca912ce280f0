#pragma once

#include <functional>

#include "account/ConfirmationLayer.h"

// Warns that a guest account lives on this device only. Confirm runs the sign-in (once the
// server's clock is known) and closes at once; by default it signs in as the device's guest and
// the player's scene follows the login, or "LoginFailed2". Cancel only closes it.
class GuestWarningLayer : public ConfirmationLayer {
public:
    static constexpr const char* kName = "GuestWarningLayer";
    static constexpr float kMessageY = 270.0f;
    // The message's width is the window's less this.
    static constexpr float kMessageMargins = 64.0f;
    static constexpr float kMessageSeconds = 1.0f;

    static GuestWarningLayer* create();
    // A warning whose Confirm runs `signIn` instead (the login scene runs its own change).
    static GuestWarningLayer* create(std::function<void()> signIn);
    bool init() override;

    // The default sign-in: the device's guest account, under the wait mask.
    static void signInAsGuest();

    void confirmBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event) override;

private:
    std::function<void()> signIn_ = &GuestWarningLayer::signInAsGuest;
};

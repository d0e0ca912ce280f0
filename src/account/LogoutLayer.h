#pragma once

#include "account/ConfirmationLayer.h"

// Asks before logging out. Confirm forgets the account on this device (a guest without a name,
// no ID code; nothing is sent to the server) and goes to the scene of a signed-out player;
// Cancel goes back to the settings.
class LogoutLayer : public ConfirmationLayer {
public:
    static constexpr const char* kName = "LogoutLayer";
    static constexpr float kMessageY = 270.0f;

    static LogoutLayer* create();
    bool init() override;

    void confirmBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event) override;
    void closeBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event) override;
};

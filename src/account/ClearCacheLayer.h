#pragma once

#include "account/ConfirmationLayer.h"

// Asks before clearing the player picture cache ("players/" in the writable directory; nothing
// else is touched). Confirm removes the folder, says whether that worked and goes back to the
// settings; Cancel goes back at once.
class ClearCacheLayer : public ConfirmationLayer {
public:
    static constexpr const char* kName = "ClearCacheLayer";
    static constexpr float kMessageY = 290.0f;
    static constexpr float kIntroSize = 30.0f;
    // Between the message's lower edge and the intro's upper edge.
    static constexpr float kIntroGap = 10.0f;
    static constexpr float kMessageSeconds = 1.0f;

    static ClearCacheLayer* create();
    bool init() override;

    // Removes the picture cache folder; true when it is gone (also when it was never there).
    static bool clearPictureCache();

    void confirmBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event) override;
    void closeBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event) override;

private:
    void addIntro();
};

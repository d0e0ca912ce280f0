#pragma once

#include "engine/ui/Control.h"
#include "ui/PopupLayer.h"

namespace engine {
class Sprite;
}  // namespace engine

class LumoControlSwitch;

// The settings popup: the player's picture, name and account kind, the logout and redeem
// buttons, and the list of settings: the sound-and-music and keep-screen-on switches, share,
// rate, feedback (only where the device can send it) and clearing the picture cache. The
// logout, redeem and cache popups take its place in its parent; closing them brings a new one.
class SettingLayer : public PopupLayer {
public:
    static constexpr const char* kName = "SettingLayer";
    static constexpr float kHeight = 688.0f;
    static constexpr int kSoundRow = 0;
    static constexpr int kScreenLockRow = 1;
    static constexpr int kShareRow = 2;
    static constexpr int kRateRow = 3;
    static constexpr int kFeedbackRow = 4;
    static constexpr int kClearCacheRow = 5;

    static SettingLayer* create();
    bool init() override;

    // The string-table key of the line that names the stored account kind.
    static const char* accountKindKey();
    // The list entry shown in row `position` of `rowCount` (feedback's row is left out when the
    // device cannot send feedback, so cache clearing moves up).
    static int rowIndexAt(int position, int rowCount);
    // Opens a new settings popup in place of `popup` (the popups it opened go back to it).
    static void reopenInPlaceOf(engine::Node* popup);

    void soundSwitchValueChange(engine::Ref* sender, engine::Control::EventType event);
    void preventScreenLockSwitchValueChange(engine::Ref* sender, engine::Control::EventType event);
    void loginOutBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void redeemBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);

private:
    // Adds the picture, name, account kind and the two buttons; returns the picture's frame
    // (centre and size) for the separator below it.
    engine::Rect addPlayerHeader();
    void addSeparator(float y);
    void addRows(float top);
    void addSwitch(engine::Node* row, int index);
    void addArrow(engine::Node* row);
    void runRowAction(int index);
    // Shares the game from the share row's arrow.
    void share();
};

#pragma once

#include "engine/ui/Control.h"
#include "lobby/LevelBadge.h"
#include "lobby/LevelRewardRow.h"
#include "ui/OverlayHold.h"
#include "ui/PopupLayer.h"

namespace engine {
class PushButton;
}  // namespace engine

// The level-up popup the top bar opens after its level-up flash: the level reached and the
// reward that came with it (the server granted it; the popup only shows it), with a share
// button. Over the slot game it holds the spins until it closes.
class AccountUpgradeLayer : public PopupLayer {
public:
    static constexpr float kHeight = 688.0f;
    static constexpr const char* kName = "AccountUpgradeLayer";
    static constexpr const char* kShareName = "ShareButton";

    static AccountUpgradeLayer* create();
    bool init() override;

    const LevelBadge& getBadge() const { return badge_; }
    const LevelRewardRow& getRewardRow() const { return rewardRow_; }
    engine::PushButton* getShareButton() const { return shareButton_; }

    void onEnter() override;
    void onExit() override;

    void shareBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);

private:
    void addShareButton();

    // Children of the window: the tree keeps them alive. The share text reads the badge's and
    // the reward row's digits.
    LevelBadge badge_;
    LevelRewardRow rewardRow_;
    engine::PushButton* shareButton_ = nullptr;
    OverlayHold hold_;
};

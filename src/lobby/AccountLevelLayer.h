#pragma once

#include "lobby/LevelBadge.h"
#include "lobby/LevelRewardRow.h"
#include "ui/OverlayHold.h"
#include "ui/PopupLayer.h"

namespace engine {
class Label;
class ProgressTimer;
}  // namespace engine

// The level popup of the top bar's level button: the level, its experience bar, the
// experience still missing and the reward of completing the level, following "ExpChange"
// while open. Over the slot game it holds the spins.
class AccountLevelLayer : public PopupLayer {
public:
    static constexpr float kHeight = 688.0f;
    static constexpr const char* kName = "AccountLevelLayer";
    static constexpr const char* kMissingExpName = "ToNextLevel";

    static AccountLevelLayer* create();
    bool init() override;

    const LevelBadge& getBadge() const { return badge_; }
    const LevelRewardRow& getRewardRow() const { return rewardRow_; }
    engine::ProgressTimer* getExpBar() const { return expBar_; }
    engine::Label* getMissingExpLabel() const { return missingExp_; }

    void onEnter() override;
    void onExit() override;

private:
    void addExpBar();
    void addTexts();
    void expChanged();

    // Children of the window: the tree keeps them alive.
    LevelBadge badge_;
    engine::ProgressTimer* expBar_ = nullptr;
    engine::Node* expBackground_ = nullptr;
    engine::Label* missingExp_ = nullptr;
    LevelRewardRow rewardRow_;
    OverlayHold hold_;
};

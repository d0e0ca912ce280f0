#pragma once

#include "ui/PopupLayer.h"

// The end of a bonus game: the coins won (chips won x coin value of a chip), the formula and
// the way back. Its button closes the popup and the BonusLayer it stands on.
class BonusResultLayer : public PopupLayer {
public:
    static constexpr const char* kName = "BonusResultLayer";
    static constexpr const char* kWindowName = "Window";
    static constexpr const char* kBackName = "BackToGame";
    static constexpr const char* kCoinsName = "Coins";
    static constexpr const char* kFormulaName = "Formula";
    static constexpr float kHeight = 560.0f;

    static BonusResultLayer* create(int win, float bet);

    using PopupLayer::init;
    bool init(int win, float bet);

    void closeBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event) override;

private:
    void addAmount();
    void addPictures();
    void addBackButton();

    int win_ = 0;
    float bet_ = 0.0f;
};

#pragma once

#include <string>

#include "engine/base/Size.h"

namespace engine {
class Label;
class Node;
class NineSliceSprite;
class PushButton;
class Sprite;
}  // namespace engine

// The bar under the reels: the lines and bets panels with their minus and plus buttons, the
// total and win read-outs, the paytable and maximum-bet buttons and the spin button with its
// hint. It shows the rest look (blue and green, enabled) or the spinning look (grey, disabled).
class BottomBar {
public:
    static constexpr const char* kName = "BottomBar";
    static constexpr const char* kLineMinusName = "LineMinus";
    static constexpr const char* kLinePlusName = "LinePlus";
    static constexpr const char* kBetMinusName = "BetMinus";
    static constexpr const char* kBetPlusName = "BetPlus";
    static constexpr const char* kPayTableName = "PayTable";
    static constexpr const char* kMaxBetName = "MaxBet";
    static constexpr const char* kSpinName = "Spin";
    // The read-outs ("Lines/LinesValue", "Bets/BetValue", "Totals/TotalValue", "Totals/WinValue").
    static constexpr const char* kTotalsName = "Totals";
    static constexpr const char* kLinesValueName = "LinesValue";
    static constexpr const char* kBetValueName = "BetValue";
    static constexpr const char* kTotalValueName = "TotalValue";
    static constexpr const char* kWinValueName = "WinValue";
    static constexpr const char* kSpinLabelName = "SpinLabel";
    static constexpr const char* kHintName = "SpinHint";
    static constexpr float kHeight = 140.0f;
    static constexpr int kZOrder = 2;

    // Adds the bar to `parent`, `sceneSize` wide.
    void build(engine::Node& parent, const engine::Size& sceneSize);

    engine::PushButton* lineMinus() const { return lines_.minus; }
    engine::PushButton* linePlus() const { return lines_.plus; }
    engine::PushButton* betMinus() const { return bets_.minus; }
    engine::PushButton* betPlus() const { return bets_.plus; }
    engine::PushButton* payTable() const { return payTable_.button; }
    engine::PushButton* maxBet() const { return maxBet_.button; }
    engine::PushButton* spin() const { return spinButton_; }
    engine::Node* bar() const { return bar_; }

    void showValues(const std::string& lines, const std::string& bet, const std::string& total);
    void showWin(const std::string& win);
    // Grey, disabled, "Stop"; the hint shows the auto spins left (`autoText` empty: hidden).
    void showSpinningLook(const std::string& autoText);
    // Blue and green, enabled, "Spin" with its hint.
    void showRestLook();
    // During a paid auto spin: the spin button turns green and takes a tap again.
    void showSpinStopsAuto();

private:
    struct Panel {
        engine::NineSliceSprite* background = nullptr;
        engine::Sprite* minusArrow = nullptr;
        engine::Sprite* plusArrow = nullptr;
        engine::PushButton* minus = nullptr;
        engine::PushButton* plus = nullptr;
        engine::Label* value = nullptr;
    };
    struct WideButton {
        engine::NineSliceSprite* background = nullptr;
        engine::Label* title = nullptr;
        engine::PushButton* button = nullptr;
    };

    Panel addPanel(float centreX, float width, const char* titleKey, const char* valueName,
                   const char* minusName, const char* plusName);
    void addTotals(float centreX);
    WideButton addWideButton(float centreX, const char* titleKey, const char* name);
    void addSpinButton(float centreX);
    void setPanelLook(Panel& panel, bool spinning);
    void setEnabled(bool enabled);

    engine::Node* bar_ = nullptr;
    Panel lines_;
    Panel bets_;
    engine::Label* total_ = nullptr;
    engine::Label* win_ = nullptr;
    WideButton payTable_;
    WideButton maxBet_;
    engine::NineSliceSprite* spinBackground_ = nullptr;
    engine::PushButton* spinButton_ = nullptr;
    engine::Label* spinLabel_ = nullptr;
    engine::Label* hint_ = nullptr;
    engine::Size spinSize_;
};

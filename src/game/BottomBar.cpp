/*
 * Lays out the control bar under the reels and switches it between a resting and a spinning look.
 * build() creates the nodes from left to right and keeps pointers to those that change later, so
 * it must run before any of the show methods or setEnabled(). showSpinningLook() greys the
 * controls and disables the buttons, showSpinStopsAuto() gives back the spin button alone, and
 * showRestLook() restores everything.
 */
#include "game/BottomBar.h"

#include <cmath>

#include "engine/base/Color4B.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "game/GameWidgets.h"

namespace {

constexpr float kPanelY = 100.0f;
constexpr float kButtonRowY = 40.0f;
constexpr float kPanelHeight = 50.0f;
// The panel width at a scene width of 768; build() scales it by the square root of the width, so
// panels grow more slowly than the scene.
constexpr float kPanelBaseWidth = 175.0f;
constexpr float kTotalsWidth = 450.0f;
constexpr float kWideButtonWidth = 200.0f;
constexpr float kSpinWidth = 200.0f;
constexpr float kSpinHeight = 110.0f;
// At this height the button spans 14 to 124, about the same as the two rows beside it, which
// together run from 15 to 125.
constexpr float kSpinY = 69.0f;
constexpr float kSpinLabelY = 70.0f;
constexpr float kSpinLabelX = 110.0f;
constexpr float kLabelInset = 15.0f;
const engine::Rect kBarInsets{{12.0f, 12.0f}, {1.0f, 1.0f}};
const engine::Rect kBlueInsets{{27.0f, 24.0f}, {1.0f, 2.0f}};
const engine::Rect kGreenInsets{{59.0f, 54.0f}, {1.0f, 2.0f}};
const engine::Rect kBackgroundInsets{{2.0f, 62.0f}, {1.0f, 1.0f}};
constexpr engine::Color3B kCaptionColour{180, 180, 180};
constexpr engine::Color4B kWinColour{255, 215, 0, 255};
constexpr engine::Color3B kBlueOutline{0, 77, 153};
constexpr engine::Color3B kGreenOutline{23, 115, 23};
constexpr engine::Color3B kGreyOutline{64, 64, 64};
constexpr float kOutlineWide = 2.0f;
constexpr float kOutlineThin = 1.0f;
constexpr const char* kBlue = "game-btn-blue.png";
constexpr const char* kGreen = "game-btn-green.png";
constexpr const char* kGrey1 = "game-btn-gray1.png";
constexpr const char* kGrey2 = "game-btn-gray2.png";
constexpr const char* kArrowRest = "game-btn-arrow1.png";
constexpr const char* kArrowSpinning = "game-btn-arrow2.png";

engine::Label* caption(const char* key, engine::Node& parent, float x) {
    engine::Label* label =
        GameWidgets::label(GameWidgets::text(key), false, SystemFontWeight::Regular, 20.0f);
    label->setColor(kCaptionColour);
    label->setAnchorPoint({0.0f, 0.5f});
    label->setPosition(x, kPanelHeight / 2);
    parent.addChild(label);
    return label;
}

// Anchored at the right edge, so a longer number grows to the left and its last digit stays in
// place.
engine::Label* value(const char* text, const char* name, engine::Node& parent, float right) {
    engine::Label* label = GameWidgets::label(text, true, SystemFontWeight::Regular, 30.0f);
    label->setName(name);
    label->setAnchorPoint({1.0f, 0.5f});
    label->setPosition(right, kPanelHeight / 2);
    parent.addChild(label);
    return label;
}

// Pictures that could not be created are kept as null, and the look changes pass over them here.
void setFrame(engine::NineSliceSprite* slice, const char* frame) {
    if (slice != nullptr) {
        slice->setSpriteFrame(std::string(frame));
    }
}

void setSpriteFrame(engine::Sprite* sprite, const char* frame) {
    if (sprite != nullptr) {
        sprite->setSpriteFrame(std::string(frame));
    }
}

}  // namespace

void BottomBar::build(engine::Node& parent, const engine::Size& sceneSize) {
    const float width = sceneSize.width;
    // The background goes in before the bar with the same z order, so it is drawn beneath the bar.
    // Without its picture the bar is still built.
    if (engine::NineSliceSprite* background =
            GameWidgets::nineSlice("home-bottom-bg.png", kBackgroundInsets, {width, kHeight})) {
        background->setPosition(width / 2, kHeight / 2);
        parent.addChild(background, kZOrder);
    }
    // Everything below is added to this node, so it has to exist before the first panel.
    bar_ = engine::Node::create();
    bar_->setName(kName);
    bar_->setContentSize({width, kHeight});
    parent.addChild(bar_, kZOrder);

    // At a width of 1200 the panels are 218.75 wide, which leaves 112.5 free beside the totals and
    // the spin button. A fifth of that, rounded up, makes the gap 23; the three gaps take 69 and
    // the rest is split into margins of 21.75 at either end.
    const float panelWidth = kPanelBaseWidth * std::sqrt(width / 768.0f);
    const float free = width - (2 * panelWidth + kTotalsWidth + kSpinWidth);
    const float gap = std::ceil(free / 5);
    const float left = (free - 3 * gap) / 2;
    lines_ = addPanel(left + panelWidth / 2, panelWidth, "Lines", kLinesValueName, kLineMinusName,
                      kLinePlusName);
    bets_ = addPanel(left + panelWidth * 1.5f + gap, panelWidth, "Bets", kBetValueName,
                     kBetMinusName, kBetPlusName);
    const float totalsX = left + 2 * panelWidth + 2 * gap + kTotalsWidth / 2;
    addTotals(totalsX);
    // The two wide buttons sit under the halves of the totals read-out: centred 112.5 points
    // either side of its middle and 200 wide, they leave 25 points between them.
    payTable_ = addWideButton(totalsX - kTotalsWidth / 4, "PayTable", kPayTableName);
    maxBet_ = addWideButton(totalsX + kTotalsWidth / 4, "MaxBet", kMaxBetName);
    // Comes last because addSpinButton() ends in showRestLook(), which touches both panels and
    // both wide buttons.
    addSpinButton(left + 2 * panelWidth + kTotalsWidth + 3 * gap + kSpinWidth / 2);
}

// Builds a read-out with a stepper row beneath it. The visible row is one picture with two arrows,
// while the touches go to two separate buttons without pictures laid over its halves.
BottomBar::Panel BottomBar::addPanel(float centreX, float width, const char* titleKey,
                                     const char* valueName, const char* minusName,
                                     const char* plusName) {
    Panel panel;
    const engine::Size size{width, kPanelHeight};
    engine::Node* readout = GameWidgets::nineSlice("game-bottom-bar.png", kBarInsets, size);
    // A plain node stands in when the picture is not available, so the caption and value still
    // have a parent of the right size. The anchor is set to the middle because the position below
    // is the panel's centre.
    if (readout == nullptr) {
        readout = engine::Node::create();
        readout->setContentSize(size);
        readout->setAnchorPoint({0.5f, 0.5f});
    }
    readout->setName(titleKey);
    readout->setPosition(centreX, kPanelY);
    bar_->addChild(readout);
    caption(titleKey, *readout, kLabelInset);
    panel.value = value("0", valueName, *readout, width - kLabelInset);

    panel.background = GameWidgets::nineSlice(kBlue, kBlueInsets, size);
    if (panel.background != nullptr) {
        panel.background->setPosition(centreX, kButtonRowY);
        bar_->addChild(panel.background);
        // Wrapping the literal in std::string compares the characters; two const char pointers
        // would compare addresses. Only the lines panel gets the icon.
        if (titleKey == std::string("Lines")) {
            engine::Sprite* icon = GameWidgets::sprite("game-btn-line.png");
            icon->setPosition(width / 2, kPanelHeight / 2);
            panel.background->addChild(icon);
        }
        // The arrows hang on the background, so they are created only when it exists, and their x
        // is measured from its left edge.
        panel.minusArrow = GameWidgets::sprite(kArrowRest);
        panel.minusArrow->setPosition(width * 0.25f, kPanelHeight / 2);
        panel.background->addChild(panel.minusArrow);
        panel.plusArrow = GameWidgets::sprite(kArrowRest);
        // One picture serves both directions: a negative x scale mirrors it for plus.
        panel.plusArrow->setScaleX(-1.0f);
        panel.plusArrow->setPosition(width * 0.75f, kPanelHeight / 2);
        panel.background->addChild(panel.plusArrow);
    }
    // Each button is half the panel wide and its centre lies a quarter of the width from the
    // middle, so the two meet there without overlapping. They are added after the background and
    // so lie above it.
    const auto addHalf = [this, width, centreX](const char* name, float offset) {
        engine::PushButton* button = engine::PushButton::create();
        button->setPreferredSize({width / 2, kPanelHeight});
        button->setZoomOnTouchDown(false);
        button->setName(name);
        button->setPosition(centreX + offset, kButtonRowY);
        bar_->addChild(button);
        return button;
    };
    panel.minus = addHalf(minusName, -width / 4);
    panel.plus = addHalf(plusName, width / 4);
    return panel;
}

void BottomBar::addTotals(float centreX) {
    const engine::Size size{kTotalsWidth, kPanelHeight};
    engine::Node* readout = GameWidgets::nineSlice("game-bottom-bar.png", kBarInsets, size);
    if (readout == nullptr) {
        readout = engine::Node::create();
        readout->setContentSize(size);
        readout->setAnchorPoint({0.5f, 0.5f});
    }
    readout->setName(kTotalsName);
    readout->setPosition(centreX, kPanelY);
    bar_->addChild(readout);
    caption("Total", *readout, kLabelInset);
    // The read-out is shared by two values. The total ends at 210, 15 points before the middle at
    // 225, and the win caption starts at 240, with its value ending at 435.
    total_ = value("1", kTotalValueName, *readout, kTotalsWidth / 2 - kLabelInset);
    caption("Win", *readout, kTotalsWidth / 2 + kLabelInset);
    win_ = value("0", kWinValueName, *readout, kTotalsWidth - kLabelInset);
    win_->setTextColor(kWinColour);
}

BottomBar::WideButton BottomBar::addWideButton(float centreX, const char* titleKey,
                                               const char* name) {
    WideButton wide;
    const engine::Size size{kWideButtonWidth, kPanelHeight};
    wide.title =
        GameWidgets::outlined(GameWidgets::text(titleKey), false, SystemFontWeight::Regular, 28.0f,
                              kBlueOutline, kOutlineWide);
    wide.background = GameWidgets::nineSlice(kBlue, kBlueInsets, size);
    // The button shows the title and background, and the returned struct keeps both pointers too,
    // since the look changes recolour them directly.
    wide.button = engine::PushButton::create(wide.title, wide.background);
    wide.button->setPreferredSize(size);
    wide.button->setZoomOnTouchDown(false);
    wide.button->setName(name);
    wide.button->setPosition(centreX, kButtonRowY);
    bar_->addChild(wide.button);
    return wide;
}

void BottomBar::addSpinButton(float centreX) {
    spinSize_ = {kSpinWidth, kSpinHeight};
    spinBackground_ = GameWidgets::nineSlice(kGreen, kGreenInsets, spinSize_);
    // Created without a title: the label and the hint are added as children instead, so that each
    // can be moved, hidden and outlined on its own.
    spinButton_ = engine::PushButton::create(nullptr, spinBackground_);
    spinButton_->setPreferredSize(spinSize_);
    spinButton_->setZoomOnTouchDown(false);
    spinButton_->setName(kSpinName);
    spinButton_->setPosition(centreX, kSpinY);
    bar_->addChild(spinButton_);
    spinLabel_ = GameWidgets::outlined(GameWidgets::text("Spin"), false, SystemFontWeight::Medium,
                                       54.0f, kGreenOutline, kOutlineWide);
    spinLabel_->setName(kSpinLabelName);
    spinButton_->addChild(spinLabel_, 2);
    hint_ = GameWidgets::outlined(GameWidgets::text("SpinHoldTips"), false,
                                  SystemFontWeight::Medium, 24.0f, kGreenOutline, kOutlineThin);
    hint_->setName(kHintName);
    spinButton_->addChild(hint_, 2);
    // Gives the label and hint their positions, which are not set above, and so needs both to
    // exist already.
    showRestLook();
}

// The texts are shown as they come; any number formatting is the caller's work.
void BottomBar::showValues(const std::string& lines, const std::string& bet,
                           const std::string& total) {
    lines_.value->setString(lines);
    bets_.value->setString(bet);
    total_->setString(total);
}

void BottomBar::showWin(const std::string& win) {
    win_->setString(win);
}

void BottomBar::setPanelLook(Panel& panel, bool spinning) {
    setFrame(panel.background, spinning ? kGrey1 : kBlue);
    setSpriteFrame(panel.minusArrow, spinning ? kArrowSpinning : kArrowRest);
    setSpriteFrame(panel.plusArrow, spinning ? kArrowSpinning : kArrowRest);
}

// Covers all seven buttons, the spin button included, so a caller that wants only some of them
// active must set those afterwards.
void BottomBar::setEnabled(bool enabled) {
    for (engine::PushButton* button : {lines_.minus, lines_.plus, bets_.minus, bets_.plus,
                                       payTable_.button, maxBet_.button, spinButton_}) {
        button->setEnabled(enabled);
    }
}

// An empty text means a single spin: "Stop" moves to the middle of the button's height, 55, and
// the hint is hidden. Otherwise the text takes the hint's place under the label, and neither is
// moved.
void BottomBar::showSpinningLook(const std::string& autoText) {
    setPanelLook(lines_, true);
    setPanelLook(bets_, true);
    for (WideButton* wide : {&payTable_, &maxBet_}) {
        setFrame(wide->background, kGrey1);
        GameWidgets::setOutline(*wide->title, kGreyOutline, kOutlineWide);
    }
    setFrame(spinBackground_, kGrey2);
    spinLabel_->setString(GameWidgets::text("Stop"));
    GameWidgets::setOutline(*spinLabel_, kGreyOutline, kOutlineWide);
    if (autoText.empty()) {
        spinLabel_->setPosition(kSpinLabelX, spinSize_.height / 2);
        hint_->setVisible(false);
    } else {
        hint_->setString(autoText);
        GameWidgets::setOutline(*hint_, kGreyOutline, kOutlineThin);
        hint_->setVisible(true);
    }
    // Also blocks the spin button, although it now reads "Stop"; showSpinStopsAuto() or
    // showRestLook() enables it again.
    setEnabled(false);
}

// Sets every property the spinning look may have changed, including positions and visibility, so
// it works after either form of that look and also for the first display.
void BottomBar::showRestLook() {
    setPanelLook(lines_, false);
    setPanelLook(bets_, false);
    for (WideButton* wide : {&payTable_, &maxBet_}) {
        setFrame(wide->background, kBlue);
        GameWidgets::setOutline(*wide->title, kBlueOutline, kOutlineWide);
    }
    setFrame(spinBackground_, kGreen);
    spinLabel_->setString(GameWidgets::text("Spin"));
    GameWidgets::setOutline(*spinLabel_, kGreenOutline, kOutlineWide);
    spinLabel_->setPosition(kSpinLabelX, kSpinLabelY);
    hint_->setString(GameWidgets::text("SpinHoldTips"));
    GameWidgets::setOutline(*hint_, kGreenOutline, kOutlineThin);
    // Centres the hint below the label with their boxes overlapping by 10 points: heights of 64
    // and 28 put it at 70 - (32 + 14 - 10) = 34. Both strings are set before this, because the
    // heights are read from the finished labels.
    hint_->setPosition(kSpinLabelX, kSpinLabelY - (spinLabel_->getContentSize().height / 2 +
                                                   hint_->getContentSize().height / 2 - 10.0f));
    hint_->setVisible(true);
    setEnabled(true);
}

// Turns only the spin button back to green and makes it touchable while the other controls stay
// grey and disabled. The "Stop" text is left alone, and a hidden hint stays hidden.
void BottomBar::showSpinStopsAuto() {
    setFrame(spinBackground_, kGreen);
    GameWidgets::setOutline(*spinLabel_, kGreenOutline, kOutlineWide);
    if (hint_->isVisible()) {
        GameWidgets::setOutline(*hint_, kGreenOutline, kOutlineThin);
    }
    spinButton_->setEnabled(true);
}

/*
 * Runs a side panel that slides out to show the current tournament and slides back. Server
 * answers, taps on the side button and the end of the countdown all meet in `showTournament`,
 * which closes, opens or rebuilds the content. The content is never patched for a new answer: it
 * is removed and built again from `info_`, which the reader fills and the countdown decreases. The
 * pointers to the time bar and labels reach into that content, so they are valid only while it is
 * open.
 */
#include "game/TournamentPanel.h"

#include <algorithm>

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "game/GameWidgets.h"
#include "game/TournamentPanelReader.h"
#include "game/TournamentPanelViews.h"
#include "lobby/NodeFactory.h"
#include "ui/CommonUtils.h"

namespace {

using Event = engine::Control::EventType;

constexpr const char* kPanelFrame = "game-sidebtn-bg.png";
constexpr const char* kTimeFrame = "game-sidebar-time1.png";
constexpr const char* kNearEndTimeFrame = "game-sidebar-time2.png";
const engine::Size kPanelSizeWithoutFrame{52.0f, 120.0f};
const engine::Rect kContentInsets{{4.0f, 4.0f}, {2.0f, 2.0f}};
const engine::Rect kMoreInsets{{7.0f, 35.0f}, {1.0f, 2.0f}};
const engine::Size kMoreSize{153.0f, 72.0f};
const engine::Color4B kTimeStripColor{10, 10, 10, 255};
constexpr float kSideButtonScale = 1.5f;
// The content is anchored at its lower right here and overlaps the panel's picture by this much.
constexpr float kContentOverlap = 5.0f;
constexpr float kContentDrop = 6.0f;
constexpr float kMargin = 5.0f;
constexpr float kTimeStripHeight = 44.0f;
constexpr float kButtonGap = 6.0f;
constexpr float kCountdownSeconds = 1.0f;

}  // namespace

TournamentPanel* TournamentPanel::create(float playAreaHeight) {
    auto* panel = new TournamentPanel(playAreaHeight);
    if (!panel->initPanel()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool TournamentPanel::initPanel() {
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kPanelFrame);
    // A missing picture does not stop the panel from being made. It starts as an empty sprite and
    // takes a fallback size below, because the side button and the closed position are computed
    // from the panel's size.
    if (frame != nullptr ? !Sprite::init(frame) : !Sprite::init()) {
        return false;
    }
    if (frame == nullptr) {
        setContentSize(kPanelSizeWithoutFrame);
    }
    setName(kName);
    buildSideButton();
    return true;
}

void TournamentPanel::buildSideButton() {
    const engine::Size size = getContentSize();
    // The touch area is larger than the picture: a panel of 52 by 120 gets a button of 78 by 180,
    // centred on it.
    engine::PushButton* button =
        NodeFactory::button({size.width * kSideButtonScale, size.height * kSideButtonScale});
    button->setName(kSideButtonName);
    button->setPosition(size.width / 2, size.height / 2);
    engine::Sprite* arrow = GameWidgets::sprite("game-sidebtn-fg.png");
    arrow->setName(kArrowName);
    arrow->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(arrow);
    arrow_ = arrow;
    button->addTargetWithActionForControlEvents(
        this, [this](engine::Control*, Event) { sideBtnTouchUpInside(); }, Event::TouchUpInside);
    addChild(button);
}

void TournamentPanel::apply(const ScreenConnection::Answer& answer) {
    // The content is touched only when the reader reports true for the answer.
    if (TournamentPanelReader::apply(answer, info_)) {
        showTournament(false);
    }
}

void TournamentPanel::sideBtnTouchUpInside() {
    CommonUtils::playClickSound();
    showTournament(true);
}

// `open` is true for a tap and false for a refresh. A tap toggles: open content closes, closed
// content opens even with no time left. A refresh rebuilds open content; closed content it opens
// only while time is left, and only once in the panel's life, so later answers do not reopen what
// the player closed.
void TournamentPanel::showTournament(bool open) {
    bool prizeListShown = false;
    if (isOpen()) {
        // Must be read before `close`, which takes the prize list away with the content.
        prizeListShown = content_->getChildByName(kPrizeListName) != nullptr;
        close();
        if (open) {
            return;
        }
    } else if (!open) {
        if (info_.seconds < 1 || tournamentShown) {
            return;
        }
        tournamentShown = true;
    }
    openContent(prizeListShown);
}

// Every pointer into the removed content is cleared with it. The position returns to half the
// panel's width, which is 26 for a width of 52.
void TournamentPanel::close() {
    removeChild(content_);
    content_ = nullptr;
    timeBar_ = nullptr;
    timeLabel_ = nullptr;
    moreLabel_ = nullptr;
    arrow_->setScaleX(1.0f);
    setPositionX(getContentSize().width / 2);
}

void TournamentPanel::openContent(bool prizeListShown) {
    arrow_->setScaleX(-1.0f);
    engine::Node* content = NodeFactory::nineSlice("game-sidebar-bg.png", kContentInsets,
                                                   {kContentWidth, contentHeight_});
    content->setName(kContentName);
    content->setAnchorPoint({1.0f, 0.0f});
    content->setPosition(kContentOverlap, -kContentDrop);
    // Under the panel's own picture, which covers the content's right edge.
    addChild(content, -1);
    content_ = content;
    // Added to the closed position, so the content must have been closed before this runs;
    // otherwise the panel would move further out each time.
    setPositionX(getPositionX() + content->getContentSize().width - kContentOverlap);
    // With no time left there is no bar, button or prize list, and `timeBar_`, `timeLabel_` and
    // `moreLabel_` stay null.
    if (info_.seconds < 1) {
        TournamentPanelViews::addComing(*content);
        return;
    }
    buildTimeBar(*content);
    // The rows are laid out from the top down, each taking the edge the one before left. A content
    // 600 high puts the pool at 600 - 5 - 44 = 551.
    const float poolTop = content->getContentSize().height - kMargin - kTimeStripHeight;
    const float buttonTop = TournamentPanelViews::addPoolAndPlayers(*content, info_, poolTop);
    buildMoreButton(*content, buttonTop);
    TournamentPanelViews::addRanks(*content, info_.ranks, buttonTop - kMoreSize.height,
                                   kContentDrop);
    // Comes last, since the list is placed by the "more" button and changes its label.
    if (prizeListShown) {
        showPrizeList();
    }
}

void TournamentPanel::buildTimeBar(engine::Node& content) {
    const engine::Size size = content.getContentSize();
    const float width = size.width - 2 * kMargin;
    engine::LayerColor* strip = GameWidgets::colorLayer(kTimeStripColor, width, kTimeStripHeight);
    strip->setName(kTimeStripName);
    strip->setPosition(kMargin, size.height - kMargin - kTimeStripHeight);
    content.addChild(strip);
    // Remembers which picture the bar has, so that `showTimeLeft` can tell when it must change.
    timeBarFrame_ = info_.isNearEnd() ? kNearEndTimeFrame : kTimeFrame;
    timeBar_ = engine::ProgressTimer::create(GameWidgets::sprite(timeBarFrame_));
    timeBar_->setName(kTimeBarName);
    timeBar_->setType(engine::ProgressTimer::Type::Bar);
    timeBar_->setMidpoint({0.0f, 0.5f});
    timeBar_->setBarChangeRate({1.0f, 0.0f});
    timeBar_->setPosition(width / 2, kTimeStripHeight / 2);
    strip->addChild(timeBar_);
    timeLabel_ =
        GameWidgets::outlined("", false, SystemFontWeight::Regular, 20.0f, {0, 0, 0}, 1.0f);
    timeLabel_->setName(kTimeLabelName);
    timeLabel_->setPosition(width / 2, kTimeStripHeight / 2);
    strip->addChild(timeLabel_);
    // Needs both the bar and the label, and fills them at once instead of leaving them blank until
    // the first tick a second later.
    showTimeLeft();
    timeLabel_->schedule([this](float) { countDown(); }, kCountdownSeconds, kTimeCountKey);
}

void TournamentPanel::countDown() {
    info_.seconds = std::max(info_.seconds - 1, 0);
    if (info_.seconds > 0) {
        showTimeLeft();
        return;
    }
    // The timer is ended first, because the refresh that follows closes the content and clears
    // `timeLabel_`. The rebuilt content then finds 0 seconds and shows the coming view.
    timeLabel_->unschedule(kTimeCountKey);
    showTournament(false);
}

void TournamentPanel::showTimeLeft() {
    timeLabel_->setString(CommonUtils::formatTime(info_.seconds, true));
    // The tag carries the remaining seconds as a plain number beside the formatted text.
    timeLabel_->setTag(info_.seconds);
    const char* frame = info_.isNearEnd() ? kNearEndTimeFrame : kTimeFrame;
    // The picture is replaced only when the time crosses into or out of the near-end range, not on
    // every tick.
    if (timeBarFrame_ != frame) {
        timeBarFrame_ = frame;
        timeBar_->setSprite(GameWidgets::sprite(frame));
    }
    timeBar_->setPercentage(info_.progressPercent());
}

void TournamentPanel::buildMoreButton(engine::Node& content, float top) {
    moreLabel_ = GameWidgets::outlined(GameWidgets::text("Prizes"), false,
                                       SystemFontWeight::Regular, 30.0f, {0, 0, 0}, 2.0f);
    moreLabel_->setName(kMoreLabelName);
    engine::PushButton* more =
        GameWidgets::button("game-sidebar-more.png", kMoreInsets, kMoreSize, moreLabel_);
    more->setName(kMoreButtonName);
    more->setPosition(content.getContentSize().width / 2, top - kMoreSize.height / 2);
    more->addTargetWithActionForControlEvents(
        this, [this](engine::Control*, Event) { moreBtnTouchUpInside(); }, Event::TouchUpInside);
    content.addChild(more, 1);
}

void TournamentPanel::moreBtnTouchUpInside() {
    CommonUtils::playClickSound();
    if (content_ == nullptr || moreLabel_ == nullptr) {
        return;
    }
    // The presence of the list is the only record of which view is shown, so the label has to
    // change together with it, here and in `showPrizeList`.
    if (engine::Node* list = content_->getChildByName(kPrizeListName)) {
        content_->removeChild(list);
        moreLabel_->setString(GameWidgets::text("Prizes"));
        return;
    }
    showPrizeList();
}

void TournamentPanel::showPrizeList() {
    engine::Node* more = content_->getChildByName(kMoreButtonName);
    // The list starts just below the button: with its centre at 300 the top is 300 - 36 - 6 = 258.
    // The height passed on is 252, as the list stands 6 above the content's lower edge.
    const float top = more->getPosition().y - kMoreSize.height / 2 - kButtonGap;
    engine::Node* list = TournamentPanelViews::prizeList(info_.prizes, top - kContentDrop);
    list->setName(kPrizeListName);
    list->setPosition(0.0f, kContentDrop);
    // Drawn above the button's layer 1 and the ranks, which stay in place underneath and show
    // again when the list is removed.
    content_->addChild(list, 2);
    moreLabel_->setString(GameWidgets::text("Back"));
}

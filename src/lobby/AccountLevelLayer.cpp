/*
 * Builds the level popup from top to bottom and keeps it in step with the player's experience.
 * init creates the badge, the bar and the texts in that order, because each part is placed from
 * the one before it. expChanged then fills them with values, once at the end of init and again on
 * each experience event. Entering and leaving the scene raises and releases the hold.
 */
#include "lobby/AccountLevelLayer.h"

#include <string>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "lobby/LevelProgress.h"
#include "lobby/NodeFactory.h"
#include "net/RecordEvents.h"
#include "net/Server.h"

namespace {

const engine::Size kBarBackgroundSize{560.0f, 44.0f};
constexpr float kBarHeight = 35.0f;
constexpr float kBarGap = 20.0f;
constexpr float kMissingFontSize = 36.0f;
constexpr float kRewardTitleFontSize = 30.0f;
constexpr float kMissingGap = 10.0f;
constexpr float kDividerGap = 10.0f;
constexpr float kRewardTitleGap = 15.0f;
constexpr float kRewardRowRaise = 3.0f;
const engine::Size kDividerSize{888.0f, 2.0f};
const engine::Rect kBarBackgroundInsets{24.0f, 21.0f, 2.0f, 2.0f};
const engine::Rect kBarInsets{19.0f, 17.0f, 2.0f, 1.0f};
const engine::Rect kDividerInsets{124.0f, 1.0f, 2.0f, 1.0f};

}  // namespace

AccountLevelLayer* AccountLevelLayer::create() {
    return engine::createAutoreleased<AccountLevelLayer>();
}

// The base init comes first because the window it creates is the parent of everything added here;
// if it fails, nothing is built.
bool AccountLevelLayer::init() {
    if (!PopupLayer::init(std::string("window-level-") + NodeFactory::languageSuffix() + ".png",
                          kHeight, true)) {
        return false;
    }
    setName(kName);
    badge_ = LevelBadge::addTo(*getWindow());
    addExpBar();
    addTexts();
    // The listener is tied to this node, since its callback captures `this` and must not outlive
    // the popup.
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(RecordEvents::kExpChange,
                                            [this](engine::EventCustom&) { expChanged(); }),
        this);
    // Needs the badge, bar, label and reward row to exist, so it stays after the building steps;
    // without it the popup would show placeholder values until the next event.
    expChanged();
    return true;
}

void AccountLevelLayer::addExpBar() {
    const engine::Sprite& picture = *badge_.picture;
    expBackground_ =
        NodeFactory::nineSlice("window-level-pgs-bg.png", kBarBackgroundInsets, kBarBackgroundSize);
    // Both positions are middles, so the distance is half the picture, the gap and half the bar's
    // background. A picture 200 high puts the bar 100 + 20 + 22 = 142 below the picture's middle.
    expBackground_->setPosition(
        picture.getPositionX(),
        picture.getPositionY() -
            (picture.getContentSize().height / 2.0f + kBarGap + kBarBackgroundSize.height / 2.0f));
    getWindow()->addChild(expBackground_);
    expBar_ = engine::ProgressTimer::create(NodeFactory::renderedNineSlice(
        "home-top-level-fg.png", kBarInsets,
        {kBarBackgroundSize.width - (kBarBackgroundSize.height - kBarHeight), kBarHeight}));
    expBar_->setType(engine::ProgressTimer::Type::Bar);
    // A midpoint at the left edge and a change rate in x alone make the bar fill from left to
    // right at full height.
    expBar_->setMidpoint({0.0f, 0.5f});
    expBar_->setBarChangeRate({1.0f, 0.0f});
    // Only a starting value; expChanged replaces it before init returns.
    expBar_->setPercentage(30.0f);
    expBar_->setAnchorPoint({0.5f, 0.5f});
    expBar_->setPosition(kBarBackgroundSize.width / 2.0f, kBarBackgroundSize.height / 2.0f);
    expBackground_->addChild(expBar_);
}

// Stacks the texts downward from the bar, each placed from the lower edge of the one above.
// expBackground_ must already be in position.
void AccountLevelLayer::addTexts() {
    const float middle = getWindow()->getContentSize().width / 2.0f;
    // Created with the unfilled text so that its height is known for the layout. expChanged later
    // changes only the string and moves nothing below it.
    missingExp_ = NodeFactory::label(NodeFactory::text("ToNextLevel"), kMissingFontSize);
    missingExp_->setName(kMissingExpName);
    const float barBottom = expBackground_->getPositionY() - kBarBackgroundSize.height / 2.0f;
    missingExp_->setPosition(middle,
                             barBottom - kMissingGap - missingExp_->getContentSize().height / 2.0f);
    getWindow()->addChild(missingExp_);
    engine::Node* divider =
        NodeFactory::nineSlice("window-line-w.png", kDividerInsets, kDividerSize);
    divider->setPosition(middle, missingExp_->getPositionY() -
                                     missingExp_->getContentSize().height / 2.0f - kDividerGap -
                                     kDividerSize.height / 2.0f);
    getWindow()->addChild(divider);
    engine::Label* rewardTitle =
        NodeFactory::label(NodeFactory::text("LevelUpgradeReward"), kRewardTitleFontSize);
    const float titleHeight = rewardTitle->getContentSize().height;
    rewardTitle->setPosition(middle, divider->getPositionY() - kDividerSize.height / 2.0f -
                                         kRewardTitleGap - titleHeight / 2.0f);
    getWindow()->addChild(rewardTitle);
    // Places the reward row halfway between the title's lower edge and the window's bottom, raised
    // by 3: a title ending at 200 gives 103.
    rewardRow_ = LevelRewardRow::addTo(
        *getWindow(), (rewardTitle->getPositionY() - titleHeight / 2.0f) / 2.0f + kRewardRowRaise);
}

// Reads the level and the experience from Server and ignores the event's content, which lets init
// call it too. The badge, bar, label and reward all come from one LevelProgress, so they agree
// with each other.
void AccountLevelLayer::expChanged() {
    const LevelProgress progress =
        LevelProgress::ofLevel(Server::getUserLevel(), Server::getUserExp());
    badge_.showLevel(progress.level);
    expBar_->setPercentage(progress.percent);
    missingExp_->setString(NodeFactory::formatText(
        "ToNextLevel", static_cast<unsigned long long>(progress.missingExp)));
    rewardRow_.show(progress.rewardCoins, progress.rewardStatusPoints);
}

// Raised on entering and not in init, so a popup that was created but not shown holds nothing.
void AccountLevelLayer::onEnter() {
    PopupLayer::onEnter();
    hold_.raise();
}

// Undoes onEnter in reverse order: the hold goes first, then the base class leaves.
void AccountLevelLayer::onExit() {
    hold_.release();
    PopupLayer::onExit();
}

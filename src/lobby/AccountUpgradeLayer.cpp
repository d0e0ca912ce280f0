/*
 * Builds the level-up popup and turns its contents into a share message. init works from the top
 * of the window downwards, placing each node relative to the one above, and then fills the badge
 * and the reward row from the level stored on Server. The share handler reads the text of those
 * same labels back, so the message quotes exactly what the popup shows. onEnter and onExit bracket
 * the time on screen with the overlay hold.
 */
#include "lobby/AccountUpgradeLayer.h"

#include <string>

#include "device/AudioEngine.h"
#include "engine/base/Color4B.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "lobby/LevelProgress.h"
#include "lobby/NodeFactory.h"
#include "net/Server.h"
#include "ui/CommonUtils.h"

namespace {

constexpr float kRewardTitleFontSize = 30.0f;
constexpr float kRewardTitleGap = 30.0f;
constexpr float kRewardRowBase = 135.0f;
constexpr float kCardInset = 9.0f;
constexpr float kGirlOverhang = 30.0f;
const engine::Size kShareSize{300.0f, 80.0f};
constexpr float kShareY = 95.0f;
constexpr float kShareFontSize = 36.0f;
const engine::Color4B kShareOutline{0, 77, 153, 255};
constexpr float kShareOutlineWidth = 2.0f;
const engine::Rect kShareInsets{29.0f, 39.0f, 2.0f, 2.0f};
constexpr float kParticleRaise = 20.0f;

}  // namespace

AccountUpgradeLayer* AccountUpgradeLayer::create() {
    return engine::createAutoreleased<AccountUpgradeLayer>();
}

bool AccountUpgradeLayer::init() {
    if (!PopupLayer::init(std::string("window-up-") + NodeFactory::languageSuffix() + ".png",
                          kHeight, true)) {
        return false;
    }
    setName(kName);
    engine::Node& window = *getWindow();
    const engine::Size& size = window.getContentSize();
    engine::Sprite* girl = NodeFactory::sprite("window-spin-girl1.png");
    girl->setAnchorPoint({0.0f, 0.0f});
    girl->setPosition(-kGirlOverhang, 0.0f);
    window.addChild(girl);
    badge_ = LevelBadge::addTo(window);
    engine::Label* rewardTitle =
        NodeFactory::label(NodeFactory::text("LevelUpgradeRewarded"), kRewardTitleFontSize);
    // Positions here are centres, so half a height is taken off on each side of the gap. With a
    // badge picture at y 500 that is 100 tall and a title 36 tall, the title lands at 500 - 50 -
    // 30 - 18 = 402.
    const float titleHeight = rewardTitle->getContentSize().height;
    rewardTitle->setPosition(size.width / 2.0f, badge_.picture->getPositionY() -
                                                    badge_.picture->getContentSize().height / 2.0f -
                                                    kRewardTitleGap - titleHeight / 2.0f);
    window.addChild(rewardTitle);
    // The row sits midway between the title's lower edge and the fixed height 135. A lower edge at
    // 384 gives (384 + 135) / 2 = 259.5.
    rewardRow_ = LevelRewardRow::addTo(
        window, (rewardTitle->getPositionY() - titleHeight / 2.0f + kRewardRowBase) / 2.0f);
    // Level and rewards come from this single read, so the two parts of the popup agree even if
    // the record moves on while it is open.
    const LevelProgress reached = LevelProgress::justReached(Server::getUserLevel());
    badge_.showLevel(reached.level);
    rewardRow_.show(reached.rewardCoins, reached.rewardStatusPoints);
    engine::Sprite* card = NodeFactory::sprite("window-card-pic1.png");
    card->setPosition(size.width - kCardInset, size.height / 2.0f);
    window.addChild(card);
    addShareButton();
    // The light is optional: without its particle file the popup still opens. It plays once and
    // then removes itself from the window.
    if (engine::ParticleSystem* light = NodeFactory::particles("tour-particle-light.plist")) {
        light->setAutoRemoveOnFinish(true);
        light->setPosition(size.width / 2.0f, size.height + kParticleRaise);
        window.addChild(light);
    }
    AudioEngine::playEffect("leveluplayer", 1.0f, false);
    return true;
}

void AccountUpgradeLayer::addShareButton() {
    shareButton_ = NodeFactory::button(kShareSize);
    shareButton_->setName(kShareName);
    shareButton_->setPosition(getWindow()->getContentSize().width / 2.0f, kShareY);
    engine::Node* background =
        NodeFactory::nineSlice("common-btn-bluel.png", kShareInsets, kShareSize);
    background->setPosition(kShareSize.width / 2.0f, kShareSize.height / 2.0f);
    shareButton_->addChild(background, -1);
    engine::Label* title = NodeFactory::label(NodeFactory::text("Share"), kShareFontSize);
    title->enableOutline(kShareOutline, kShareOutlineWidth);
    title->setPosition(kShareSize.width / 2.0f, kShareSize.height / 2.0f);
    shareButton_->addChild(title);
    shareButton_->addTargetWithActionForControlEvents(
        this,
        [this](engine::Control* sender, engine::Control::EventType event) {
            shareBtnTouchUpInside(sender, event);
        },
        engine::Control::EventType::TouchUpInside);
    getWindow()->addChild(shareButton_);
}

void AccountUpgradeLayer::onEnter() {
    // The hold is raised here and not in init, so a popup that is created but never shown holds
    // nothing. onExit undoes the two steps in reverse order.
    PopupLayer::onEnter();
    hold_.raise();
}

void AccountUpgradeLayer::onExit() {
    hold_.release();
    PopupLayer::onExit();
}

void AccountUpgradeLayer::shareBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    CommonUtils::playClickSound();
    // The button's position is relative to its parent, so the parent has to do the conversion.
    const engine::Vec2 position =
        shareButton_->getParent()->convertToWorldSpace(shareButton_->getPosition());
    // The arguments must keep the order of the localized format's placeholders: app name, level,
    // coins. The temporary string behind the app name's c_str() lives until this whole expression
    // ends, which covers the formatting.
    const std::string message = NodeFactory::formatText(
        "LevelUpgradeShare", NodeFactory::text("AppName").c_str(),
        badge_.digits->getString().c_str(), rewardRow_.coins->getString().c_str());
    CommonUtils::share(position, message, "", {}, false);
}

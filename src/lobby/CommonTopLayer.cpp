/*
 * Builds the top bar and keeps it in step with the player's record. init lays out the nodes and
 * then subscribes a handler to each record event the bar follows. A handler reads the current
 * value from Server; the payload, where it is used, only chooses between showing that value
 * directly and animating a rise. Coins count up on a schedule of the layer itself. Experience
 * counts on a schedule of a temporary fill node, and a level-up goes on to a flash and then the
 * popup.
 */
#include "lobby/CommonTopLayer.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

#include "account/SettingLayer.h"
#include "app/GameApplication.h"
#include "app/LoadingScene.h"
#include "device/AudioEngine.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Color4B.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/PushButton.h"
#include "game/GameScene.h"
#include "lobby/AccountLevelLayer.h"
#include "lobby/AccountUpgradeLayer.h"
#include "lobby/LabelFit.h"
#include "lobby/LevelProgress.h"
#include "lobby/NodeFactory.h"
#include "lobby/PressMask.h"
#include "lobby/StatusLayer.h"
#include "lobby/StatusProgress.h"
#include "lobby/TimelineNodes.h"
#include "net/RecordEvents.h"
#include "net/Server.h"
#include "rewards/BankLayer.h"
#include "rewards/ShopLayer.h"
#include "rewards/VIPLayer.h"
#include "ui/CoinPackage.h"
#include "ui/CommonUtils.h"

namespace {

using Event = engine::Control::EventType;

// The design width the bar's gaps and wide buttons are measured against, less its fixed items.
constexpr float kDesignWidth = 1366.0f;
constexpr float kFixedWidth = 380.0f;
constexpr float kItemY = 42.5f;
constexpr float kSquareSize = 75.0f;
constexpr float kWideHeight = 65.0f;
constexpr float kWideGap = 5.0f;
constexpr float kCoinFontSize = 40.0f;
constexpr float kCoinTextMargin = 8.0f;
// The background is 6 points taller than the bar, which leaves a rim of 3 points above and below.
// addLevelButton takes the same 6 points off the bar's width.
constexpr float kExpBackgroundHeight = 41.0f;
constexpr float kExpBarHeight = 35.0f;
constexpr float kExpBackgroundInset = 24.0f;
constexpr float kCoinVolume = 0.4f;
constexpr float kExpVolume = 0.3f;
constexpr int kCoinSteps = 10;
constexpr float kCoinStepSeconds = 1.0f / 24.0f;
// Steps and step length together set the durations: an ordinary gain takes 30 / 30 = 1 second, the
// fill before a level-up 12 / 30 = 0.4 seconds, and the coin count 10 / 24, about 0.42 seconds.
constexpr int kExpGainSteps = 30;
constexpr int kExpFillSteps = 12;
constexpr float kExpStepSeconds = 1.0f / 30.0f;
constexpr float kFillLingerSeconds = 0.5f;
constexpr float kFadeSeconds = 0.2f;
constexpr float kNetworkFirstCheck = 0.01f;
constexpr float kNetworkInterval = 1.0f;
// The month card starts playing from this frame, and the piggy rests on it between spins.
constexpr int kAnimationRestFrame = 80;

const engine::Rect kBackgroundInsets{2.0f, 383.0f, 1.0f, 2.0f};
const engine::Rect kBarInsets{2.0f, 39.0f, 1.0f, 2.0f};
const engine::Rect kWideInsets{37.0f, 32.0f, 1.0f, 1.0f};
const engine::Rect kExpBackgroundInsets{24.0f, 20.0f, 2.0f, 1.0f};
const engine::Rect kExpBarInsets{19.0f, 17.0f, 2.0f, 1.0f};
const engine::Rect kLevelLightInsets{22.0f, 20.0f, 1.0f, 1.0f};

constexpr const char* kStatusFrameFormat = "home-top-rewards%d.png";
// These names mark short-lived nodes, so that a new animation can find and remove what an
// unfinished one left behind.
constexpr const char* kPreviousStatusName = "PreviousStatus";
constexpr const char* kStatusGlowName = "StatusGlow";
constexpr const char* kCoinBurstName = "CoinBurst";

// An empty payload is the first call from listen and not a real change, so it counts as no rise.
// Any other payload except the fell one does count.
bool isRise(const std::string& payload) {
    return !payload.empty() && payload != RecordEvents::kFellPayload;
}

std::string coinText(double coins) {
    char text[64];
    // The L in the format requires a long double argument, hence the cast. An amount of 1234.5
    // becomes "1234.50", and snprintf cuts anything longer than the buffer.
    std::snprintf(text, sizeof text, "%.2Lf", static_cast<long double>(coins));
    return text;
}

void showFrame(engine::Sprite& sprite, const std::string& frameName) {
    if (!sprite.setSpriteFrame(frameName)) {
        // An unknown frame name is logged and the bar keeps running.
        engine::Log::missing(engine::MissingResource::SpriteFrame, frameName);
    }
}

engine::Vec2 centreOf(const engine::Node& node) {
    return {node.getContentSize().width / 2.0f, node.getContentSize().height / 2.0f};
}

void addCentred(engine::Node& parent, engine::Node* child) {
    child->setPosition(centreOf(parent));
    parent.addChild(child);
}

}  // namespace

CommonTopLayer* CommonTopLayer::create(CTLParent parent, bool withBackground) {
    return engine::createAutoreleased<CommonTopLayer>(parent, withBackground);
}

bool CommonTopLayer::init(CTLParent parent, bool withBackground) {
    if (!engine::Layer::init()) {
        return false;
    }
    parentKind_ = parent;
    setName(kName);
    // Only the part of the width beyond the fixed 380 points is scaled. A width of 1366 gives unit
    // 1, a gap of 20 and wide buttons of 420; a width of 1859 gives 1.5, 30 and 630.
    const float unit = (getContentSize().width - kFixedWidth) / (kDesignWidth - kFixedWidth);
    gap_ = 20.0f * unit;
    wideWidth_ = 420.0f * unit;
    addBackground(withBackground);
    addBar();
    swallowEveryTouch();
    // listen calls its handler immediately, so the background and the bar with all its items have
    // to be built before this point.
    listen(RecordEvents::kVIPInfoChange, monthContent_, &CommonTopLayer::vipInfoChanged);
    listen(RecordEvents::kBankActivated, piggyContent_, &CommonTopLayer::bankActivated);
    listen(RecordEvents::kStatusLevelChange, statusPicture_, &CommonTopLayer::statusLevelChanged);
    listen(RecordEvents::kCoinChange, coinLabel_, &CommonTopLayer::coinChanged);
    listen(RecordEvents::kExpChange, levelButton_, &CommonTopLayer::expChanged);
    return true;
}

void CommonTopLayer::onEnter() {
    engine::Layer::onEnter();
    // The point is taken on entering because a world position depends on the parents, which are
    // not set during init. CoinPackage holds a single point, so a bar that enters later overwrites
    // it.
    const engine::Vec2 landing =
        coinIcon_->getParent()->convertToWorldSpace(coinIcon_->getPosition());
    CoinPackage::getInstance()->x = landing.x;
    CoinPackage::getInstance()->y = landing.y;
}

void CommonTopLayer::addBackground(bool withBackground) {
    const engine::Size& size = getContentSize();
    engine::Node* background =
        withBackground
            ? NodeFactory::nineSlice("home-bg.png", kBackgroundInsets, size)
            : engine::LayerColor::create(engine::Color4B{0, 0, 0, 255}, size.width, size.height);
    // The nine-slice is placed by its centre, while the colour layer already covers the area from
    // the origin and is left there.
    if (withBackground) {
        background->setPosition(size.width / 2.0f, size.height / 2.0f);
    }
    addChild(background);
}

void CommonTopLayer::addBar() {
    const float width = getContentSize().width;
    bar_ = NodeFactory::nineSlice("home-top-bg.png", kBarInsets, {width, kBarHeight});
    bar_->setName(kBarName);
    bar_->setPosition(width / 2.0f, getContentSize().height - kBarHeight / 2.0f);
    addChild(bar_, 1);
    addLeftItem();
    // The month picture or animation lives in this empty holder. It can then be cleared and
    // rebuilt without touching the button or its pressed look.
    monthContent_ = engine::Node::create();
    addSquareButton(kMonthName, 2.0f * gap_ + 112.5f, "top-month-click.png",
                    &CommonTopLayer::monthBtnTouchUpInside)
        ->addChild(monthContent_, 0, kContentName);
    // Counted from the right edge. At width 1366 with a gap of 20 the piggy is centred at 1213.5
    // and the setting button at 1308.5, which leaves one gap between them and one at the edge. The
    // left items mirror this at 57.5 and 152.5.
    const float piggyX = width - 112.5f - 2.0f * gap_;
    piggyContent_ = engine::Node::create();
    addSquareButton(kBankName, piggyX, "top-piggy-click.png", &CommonTopLayer::bankBtnTouchUpInside)
        ->addChild(piggyContent_, 0, kContentName);
    addCentred(*addSquareButton(kSettingName, piggyX + gap_ + kSquareSize, "top-setting-click.png",
                                &CommonTopLayer::settingBtnTouchUpInside),
               NodeFactory::sprite("home-top-setting.png"));
    engine::Sprite* divider = NodeFactory::sprite("home-top-line.png");
    divider->setPosition(width / 2.0f, kItemY);
    bar_->addChild(divider);
    addStatusButton(width / 2.0f);
    // The distance between centres is half the status button, half a wide button and the gap of 5.
    // At full design width that is 37.5 + 210 + 5 = 252.5 to either side of the middle.
    const float wideOffset = kSquareSize / 2.0f + wideWidth_ / 2.0f + kWideGap;
    addCoinButton(width / 2.0f - wideOffset);
    addLevelButton(width / 2.0f + wideOffset);
}

void CommonTopLayer::addLeftItem() {
    const float x = gap_ + kSquareSize / 2.0f;
    // network_ is set in this branch alone, and updateNetwork dereferences it, so its schedule
    // starts here and not in init.
    if (parentKind_ == CTLParentMenu) {
        network_ = NodeFactory::sprite("home-top-network2.png");
        network_->setName(kNetworkName);
        network_->setPosition(x, kItemY);
        bar_->addChild(network_);
        // The direct call shows the right picture from the start. The schedule repeats the check
        // shortly afterwards and then once a second.
        updateNetwork();
        schedule([this](float) { updateNetwork(); }, kNetworkInterval,
                 engine::Scheduler::kRepeatForever, kNetworkFirstCheck, kTimeCountKey);
        return;
    }
    addCentred(*addSquareButton(kBackName, x, "top-setting-click.png",
                                &CommonTopLayer::backBtnTouchUpInside),
               NodeFactory::sprite(parentKind_ == CTLParentLayer ? "home-top-back.png"
                                                                 : "home-top-home.png"));
}

// Creates a button on the bar, so bar_ must already exist. The handler is a member function
// pointer that the press callback invokes on this bar; the button is returned for the caller to
// add its picture.
engine::PushButton* CommonTopLayer::addSquareButton(const char* name, float x,
                                                    const char* pressedFrame, Handler handler) {
    engine::PushButton* button = NodeFactory::button({kSquareSize, kSquareSize});
    button->setName(name);
    button->setPosition(x, kItemY);
    PressMask::attach(*button, [pressedFrame] { return NodeFactory::sprite(pressedFrame); });
    button->addTargetWithActionForControlEvents(
        this,
        [this, handler](engine::Control* sender, Event event) { (this->*handler)(sender, event); },
        Event::TouchUpInside);
    bar_->addChild(button);
    // Pictures added later sit on the button's centre.
    button->setCascadeOpacityEnabled(true);
    return button;
}

void CommonTopLayer::addStatusButton(float x) {
    statusButton_ = addSquareButton(kStatusName, x, "top-rewards-click.png",
                                    &CommonTopLayer::statusLevelBtnTouchUpInside);
    const engine::Vec2 centre = centreOf(*statusButton_);
    // The shown level and not the raw one picks the picture, the same mapping statusLevelChanged
    // uses.
    statusPicture_ = NodeFactory::sprite(NodeFactory::numbered(
        kStatusFrameFormat,
        static_cast<int>(StatusProgress::shownLevelOf(Server::getUserStatusLevel()))));
    statusPicture_->setPosition(centre);
    statusButton_->addChild(statusPicture_);
    if (engine::ParticleSystem* light =
            NodeFactory::particles("top-rewards-particle-light.plist")) {
        light->setPosition(centre);
        statusButton_->addChild(light);
    }
}

engine::PushButton* CommonTopLayer::addWideButton(const char* name, float x, Handler handler) {
    engine::PushButton* button = NodeFactory::button({wideWidth_, kWideHeight});
    button->setName(name);
    button->setPosition(x, kItemY);
    // The pressed look spans the button less its height beyond the picture's 65 points.
    const engine::Size pressedSize{wideWidth_, kWideHeight};
    PressMask::attach(*button, [pressedSize] {
        return NodeFactory::nineSlice("top-coin-click.png", kWideInsets, pressedSize);
    });
    button->addTargetWithActionForControlEvents(
        this,
        [this, handler](engine::Control* sender, Event event) { (this->*handler)(sender, event); },
        Event::TouchUpInside);
    engine::Node* background =
        NodeFactory::nineSlice("home-top-coin-bg.png", kWideInsets, {wideWidth_, kWideHeight});
    background->setPosition(centreOf(*button));
    // The order of -1 keeps the background behind whatever the callers add to the button
    // afterwards.
    button->addChild(background, -1);
    bar_->addChild(button);
    return button;
}

void CommonTopLayer::addCoinButton(float x) {
    coinButton_ = addWideButton(kCoinName, x, &CommonTopLayer::coinBtnTouchUpInside);
    coinIcon_ = NodeFactory::sprite("home-top-coin.png");
    const engine::Size& icon = coinIcon_->getContentSize();
    // The icon gets the same margin on the left as above and below. A 55 point square icon has a
    // margin of (65 - 55) / 2 = 5 and is centred at x 32.5.
    coinIcon_->setPosition(icon.width / 2.0f + (kWideHeight - icon.height) / 2.0f,
                           kWideHeight / 2.0f);
    coinButton_->addChild(coinIcon_);
    coinLabel_ = NodeFactory::label("0", kCoinFontSize);
    // Twice the icon's centre is the width its area takes, 65 for that icon. The label is centred
    // in the rest, at (420 + 65) / 2 = 242.5 on a button 420 wide.
    coinLabel_->setPosition((wideWidth_ + 2.0f * coinIcon_->getPositionX()) / 2.0f,
                            coinIcon_->getPositionY());
    coinButton_->addChild(coinLabel_);
}

void CommonTopLayer::addLevelButton(float x) {
    levelButton_ = addWideButton(kLevelName, x, &CommonTopLayer::levelBtnTouchUpInside);
    levelIcon_ = NodeFactory::sprite("home-top-level.png");
    const engine::Size& icon = levelIcon_->getContentSize();
    // The coin button's layout mirrored: the icon stands at the right end. A 55 point icon on a
    // 420 wide button is centred at 420 - 27.5 - 5 = 387.5.
    const float iconX = wideWidth_ - icon.width / 2.0f - (kWideHeight - icon.height) / 2.0f;
    levelIcon_->setPosition(iconX, kWideHeight / 2.0f);
    levelButton_->addChild(levelIcon_);
    levelLabel_ = NodeFactory::digits("1", "home-level-digit.png", 17, 23);
    levelLabel_->setPosition(levelIcon_->getPosition());
    levelButton_->addChild(levelLabel_, 1);
    // The space left of the icon's area is 2 * 387.5 - 420 = 355 in that example. The background
    // is 24 narrower, 331, and centred at 177.5, so 12 points stay free on each side.
    const float backgroundWidth = 2.0f * iconX - wideWidth_ - kExpBackgroundInset;
    expBackground_ = NodeFactory::nineSlice("home-top-level-bg.png", kExpBackgroundInsets,
                                            {backgroundWidth, kExpBackgroundHeight});
    expBackground_->setPosition((2.0f * iconX - wideWidth_) / 2.0f, kWideHeight / 2.0f);
    levelButton_->addChild(expBackground_);
    // The timer needs a plain sprite, so the nine-slice is rendered at its full size first and
    // then uncovered from the left as the percentage grows.
    expBar_ = engine::ProgressTimer::create(NodeFactory::renderedNineSlice(
        "home-top-level-fg.png", kExpBarInsets,
        {backgroundWidth - (kExpBackgroundHeight - kExpBarHeight), kExpBarHeight}));
    expBar_->setType(engine::ProgressTimer::Type::Bar);
    expBar_->setMidpoint({0.0f, 0.5f});
    expBar_->setBarChangeRate({1.0f, 0.0f});
    expBar_->setPercentage(30.0f);
    expBar_->setAnchorPoint({0.5f, 0.5f});
    expBar_->setPosition(centreOf(*expBackground_));
    expBackground_->addChild(expBar_);
}

// Claims each touch that reaches the layer, wherever it lands, so that nothing below it reacts.
// There is no bounds check, so this holds for the whole layer and not just for the bar.
void CommonTopLayer::swallowEveryTouch() {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->setOnTouchBegan([](engine::Touch&, engine::EventTouch&) { return true; });
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

// Connects a record event to a handler and calls that handler once with an empty payload. Each
// handler must therefore accept an empty payload as a plain refresh, without sound or animation.
// The listener's priority and lifetime follow the given node, which is the one the handler
// updates.
void CommonTopLayer::listen(const char* event, engine::Node* node,
                            void (CommonTopLayer::*handler)(const std::string&)) {
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(event,
                                            [this, handler](engine::EventCustom& custom) {
                                                (this->*handler)(custom.getPayload());
                                            }),
        node);
    // The bar starts in step with the record.
    (this->*handler)("");
}

// A server time of at least 1 means the server's clock is known, and that is what the indicator
// takes as being connected.
void CommonTopLayer::updateNetwork() {
    showFrame(*network_,
              Server::getServerTime() >= 1 ? "home-top-network.png" : "home-top-network2.png");
}

void CommonTopLayer::backBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    CommonUtils::playClickSound();
    if (parentKind_ != CTLParentLayer) {
        // The scene is created inside the callback, so the ID code is read when LoadingScene asks
        // for the scene and not at the press.
        LoadingScene::replaceWith(
            [] { return GameApplication::createFirstScene(Server::getIDCode()); });
        return;
    }
    if (engine::Node* host = getParent()) {
        // The host is the page that holds this bar. Removing it can destroy the bar as well, so
        // nothing may follow this call.
        host->removeFromParent();
    }
}

void CommonTopLayer::monthBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    CommonUtils::playClickSound();
    VIPLayer::load();
}

void CommonTopLayer::bankBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    CommonUtils::playClickSound();
    BankLayer::load();
}

void CommonTopLayer::settingBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    CommonUtils::playClickSound();
    engine::Node* host = getParent();
    // Without a parent there is nowhere to put the layer. It goes on the host and not on the bar,
    // so it is laid out against the whole screen.
    if (host == nullptr) {
        return;
    }
    if (SettingLayer* settings = SettingLayer::create()) {
        host->addChild(settings);
    }
}

void CommonTopLayer::statusLevelBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    CommonUtils::playClickSound();
    engine::Node* host = getParent();
    // On the status page itself the button does nothing beyond its click, since it would stack a
    // second copy of the same page.
    if (host == nullptr || dynamic_cast<StatusLayer*>(host) != nullptr) {
        return;
    }
    if (StatusLayer* status = StatusLayer::create(StatusLayer::kStatusPage)) {
        host->addChild(status);
    }
}

void CommonTopLayer::coinBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    CommonUtils::playClickSound();
    if (engine::Node* host = getParent()) {
        host->addChild(ShopLayer::create());
    }
}

void CommonTopLayer::levelBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    CommonUtils::playClickSound();
    engine::Node* host = getParent();
    if (host == nullptr) {
        return;
    }
    if (AccountLevelLayer* level = AccountLevelLayer::create()) {
        host->addChild(level);
    }
}

void CommonTopLayer::vipInfoChanged(const std::string&) {
    const std::string info = Server::getVIPInfo();
    // An event can arrive without a change in the VIP info. Returning here keeps a playing card
    // animation from starting over.
    if (shownVipInfo_ == info) {
        return;
    }
    shownVipInfo_ = info;
    monthContent_->removeAllChildren();
    const engine::Vec2 centre{kSquareSize / 2.0f, kSquareSize / 2.0f};
    if (info == "0") {
        engine::Sprite* picture = NodeFactory::sprite(std::string("home-top-month-") +
                                                      NodeFactory::languageSuffix() + "1.png");
        picture->setPosition(centre);
        monthContent_->addChild(picture);
        return;
    }
    // Info "2" picks the scene file with the extra "2" in its name; any other value except "0"
    // gets the plain one for the language.
    const std::string file = std::string("top-month-") + NodeFactory::languageSuffix() +
                             (info == "2" ? "2" : "") + ".csb";
    TimelineNodes::Loaded card = TimelineNodes::load(file);
    if (card.node == nullptr) {
        return;
    }
    card.node->setPosition(centre);
    monthContent_->addChild(card.node);
    engine::ParticleSystem* particle = TimelineNodes::keptParticle(*card.node);
    engine::Timeline* timeline = card.timeline;
    // The loop is made by hand so that the particle effect restarts with each round. The first
    // round starts at frame 80 and later ones at 0. The particle may be absent, so it is tested on
    // each round.
    timeline->setLastFrameCallFunc([timeline, particle] {
        if (particle != nullptr) {
            particle->resetSystem();
        }
        timeline->gotoFrameAndPlay(0, false);
    });
    timeline->gotoFrameAndPlay(kAnimationRestFrame, false);
}

void CommonTopLayer::bankActivated(const std::string&) {
    const bool active = Server::isBankActivated();
    // As with the VIP info, an unchanged state leaves the running picture alone.
    if (shownBankActive_ == active) {
        return;
    }
    shownBankActive_ = active;
    piggyContent_->removeAllChildren();
    const engine::Vec2 centre{kSquareSize / 2.0f, kSquareSize / 2.0f};
    if (!active) {
        engine::Sprite* picture = NodeFactory::sprite("home-top-piggy1.png");
        picture->setPosition(centre);
        piggyContent_->addChild(picture);
        return;
    }
    TimelineNodes::Loaded piggy = TimelineNodes::load("top-piggy.csb");
    if (piggy.node == nullptr) {
        return;
    }
    piggy.node->setPosition(centre);
    piggyContent_->addChild(piggy.node);
    engine::ParticleSystem* particle = TimelineNodes::keptParticle(*piggy.node);
    engine::Timeline* timeline = piggy.timeline;
    // The piggy stands still on the rest frame until a spin event plays it.
    timeline->gotoFrameAndPause(kAnimationRestFrame);
    timeline->setLastFrameCallFunc(
        [timeline] { timeline->gotoFrameAndPause(kAnimationRestFrame); });
    // The listener is tied to the piggy node, as are the timeline and particle it captures.
    // Clearing the holder when the bank is deactivated therefore ends the listener too.
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(GameScene::kSpinedEvent,
                                            [timeline, particle](engine::EventCustom&) {
                                                if (particle != nullptr) {
                                                    particle->resetSystem();
                                                }
                                                // Playing from 0 up to the rest frame brings the
                                                // piggy back to the pose it stands in between spins.
                                                timeline->gotoFrameAndPlay(0, kAnimationRestFrame,
                                                                           false);
                                            }),
        piggy.node);
}

// Shows the status picture, cross-fading from the previous one on a rise. The glow and the old
// picture are added behind the current picture, which is made transparent so that they show
// through.
void CommonTopLayer::statusLevelChanged(const std::string& payload) {
    const int shown = static_cast<int>(StatusProgress::shownLevelOf(Server::getUserStatusLevel()));
    const std::string frame = NodeFactory::numbered(kStatusFrameFormat, shown);
    if (!isRise(payload)) {
        showFrame(*statusPicture_, frame);
        return;
    }
    // A rise during the last one's fade starts over from the new picture.
    statusPicture_->stopAllActions();
    // The stopped sequence held a pointer to the old picture, so the actions have to be stopped
    // before that picture is removed.
    statusButton_->removeChildByName(kPreviousStatusName);
    statusButton_->removeChildByName(kStatusGlowName);
    const engine::Vec2 centre = centreOf(*statusButton_);
    TimelineNodes::playOnceAndRemove("top-rewards.csb", *statusButton_, centre, 1);
    engine::Sprite* glow = NodeFactory::sprite("home-top-rewards-bg.png");
    glow->setPosition(centre);
    statusButton_->addChild(glow, -1, kStatusGlowName);
    // The lowest picture is number 1, so a rise that shows level 1 fades from 1 to 1 and never
    // asks for picture 0.
    engine::Sprite* previous =
        NodeFactory::sprite(NodeFactory::numbered(kStatusFrameFormat, std::max(shown - 1, 1)));
    previous->setPosition(centre);
    statusButton_->addChild(previous, -1, kPreviousStatusName);
    showFrame(*statusPicture_, frame);
    statusPicture_->setOpacity(0);
    // The old picture stays for 0.2 seconds. Then it fades out while the new one fades in for
    // another 0.2, and after 0.4 seconds both helpers are removed.
    statusPicture_->runAction(engine::Sequence::create(
        engine::DelayTime::create(kFadeSeconds), engine::CallFunc::create([previous] {
            previous->runAction(engine::FadeOut::create(kFadeSeconds));
        }),
        engine::FadeIn::create(kFadeSeconds), engine::CallFunc::create([this] {
            statusButton_->removeChildByName(kPreviousStatusName);
            statusButton_->removeChildByName(kStatusGlowName);
        })));
    playGainEffect("statuslvup", 1.0f);
}

void CommonTopLayer::coinChanged(const std::string& payload) {
    const double coins = Server::getUserCoins();
    // Stops a count that is still running. shownCoins_ keeps the amount last shown, so the new
    // count goes on from there without a jump.
    unschedule(kCoinAddKey);
    if (!isRise(payload)) {
        showCoins(coins);
        return;
    }
    playGainEffect("addcoins", kCoinVolume);
    // A rise can still end at or below the amount on screen. There is nothing to count upwards
    // then, so the value is set directly, with the sound but without the burst.
    if (coins <= shownCoins_) {
        showCoins(coins);
        return;
    }
    coinCount_ = CountUp(shownCoins_, coins, kCoinSteps);
    schedule(
        [this](float) {
            // Each step goes through showCoins, so an interrupted count leaves shownCoins_ equal
            // to the text on the label.
            showCoins(coinCount_.next());
            if (coinCount_.isDone()) {
                unschedule(kCoinAddKey);
            }
        },
        kCoinStepSeconds, kCoinAddKey);
    playCoinBurst();
}

// Updates the remembered amount, the label and its fit together. coinChanged relies on shownCoins_
// matching the screen when it picks the start of a count.
void CommonTopLayer::showCoins(double coins) {
    shownCoins_ = coins;
    coinLabel_->setString(coinText(coins));
    fitCoinLabel();
}

void CommonTopLayer::fitCoinLabel() {
    // The available width is the button less the icon's area and a margin. With a 420 wide button
    // and the icon centred at 32.5 that is 420 - 65 - 8 = 347.
    LabelFit::shrinkToWidth(*coinLabel_, coinButton_->getContentSize().width -
                                             2.0f * coinIcon_->getPositionX() - kCoinTextMargin);
}

void CommonTopLayer::playCoinBurst() {
    coinButton_->removeChildByName(kCoinBurstName);
    TimelineNodes::Loaded burst = TimelineNodes::load("top-coin.csb");
    if (burst.node == nullptr) {
        return;
    }
    // The burst plays in the icon's place, so the icon is hidden for that time and its last frame
    // brings it back.
    coinIcon_->setVisible(false);
    burst.node->setPosition(coinIcon_->getPosition());
    coinButton_->addChild(burst.node, 0, kCoinBurstName);
    engine::Node* node = burst.node;
    burst.timeline->setLastFrameCallFunc([this, node] {
        coinIcon_->setVisible(true);
        // Removing the node can free its timeline and this callback, so it comes after everything
        // that uses the captures.
        node->removeFromParent();
    });
    burst.timeline->gotoFrameAndPlay(0, false);
}

void CommonTopLayer::showLevel(unsigned level) {
    levelLabel_->setString(std::to_string(level));
    // The scale depends on the level, so that longer numbers still fit on the icon.
    levelLabel_->setScale(LevelProgress::digitScale(level));
}

// Picks the reaction from the payload: a level-up fills the bar and flashes, a rise counts to the
// new percentage, and a fall or the first call sets everything directly. A payload that matches
// none of these changes nothing.
void CommonTopLayer::expChanged(const std::string& payload) {
    const LevelProgress progress =
        LevelProgress::ofLevel(Server::getUserLevel(), Server::getUserExp());
    if (payload == RecordEvents::kLevelUpPayload) {
        countLevelUp();
    } else if (payload == RecordEvents::kRosePayload) {
        countExpGain(progress.percent);
    } else if (payload.empty() || payload == RecordEvents::kFellPayload) {
        // A count still in progress runs on the fill's clip, so removing the fill stops it before
        // the direct values are set.
        removeFill();
        showLevel(progress.level);
        expBar_->setPercentage(progress.percent);
    }
}

// Counts the bar from where it stands up to the target. The fill has to be built first, since
// countExp schedules its steps on the clip.
void CommonTopLayer::countExpGain(float target) {
    buildFill();
    expCount_ = CountUp(expBar_->getPercentage(), target, kExpGainSteps);
    // With the bar at 40 percent and a target of 40 or less there is nothing to count. The fill
    // goes again, the level is refreshed and no sound plays.
    if (!expCount_.rises()) {
        removeFill();
        showLevel(Server::getUserLevel());
        return;
    }
    countExp([this] {
        showLevel(Server::getUserLevel());
        // The light stays for half a second after the last step. The delay is scheduled on the
        // clip, so a new gain that replaces the fill also cancels it.
        fill_.clip->scheduleOnce([this](float) { removeFill(); }, kFillLingerSeconds, kFillName);
    });
    playGainEffect("expadd", kExpVolume);
}

// Fills the bar to 100 percent and not to the record's percentage, which already belongs to the
// new level. flashLevelUp sets that percentage once the full bar has been seen.
void CommonTopLayer::countLevelUp() {
    buildFill();
    expCount_ = CountUp(expBar_->getPercentage(), 100.0, kExpFillSteps);
    if (expCount_.rises()) {
        countExp([this] { flashLevelUp(); });
    } else {
        // The bar is already full: the level-up shows at once.
        flashLevelUp();
    }
    playGainEffect("levelup", 1.0f);
}

// Runs one counting step per tick and then calls `done`. Since the schedule belongs to the clip,
// removeFill ends the count and `done` is not called in that case. The caller must have called
// buildFill and set expCount_.
void CommonTopLayer::countExp(std::function<void()> done) {
    fill_.clip->schedule(
        [this, done = std::move(done)](float) {
            // The percentage is set first because resizeFill reads it back from the bar.
            expBar_->setPercentage(static_cast<float>(expCount_.next()));
            resizeFill();
            if (!expCount_.isDone()) {
                return;
            }
            fill_.clip->unschedule(kExpAddKey);
            done();
        },
        kExpStepSeconds, kExpAddKey);
}

// Creates the light effects for one count and removes those of an earlier one, so at most one fill
// exists. The stencil starts with no width and gets its real size from the closing resizeFill
// call.
void CommonTopLayer::buildFill() {
    removeFill();
    engine::Node* stencil =
        NodeFactory::nineSlice("home-top-level-fg.png", kExpBarInsets, {0.0f, kExpBarHeight});
    fill_.stencil = stencil;
    fill_.clip = engine::ClippingNode::create(stencil);
    fill_.clip->setName(kFillName);
    if (engine::ParticleSystem* light = NodeFactory::particles("top-level-particle-light3.plist")) {
        fill_.clip->addChild(light);
    }
    expBackground_->addChild(fill_.clip, 1);
    // The edge light is a child of the background and not of the clip, so the stencil does not cut
    // it off at the tip of the fill.
    fill_.edge = NodeFactory::particles("top-level-particle-light5.plist");
    if (fill_.edge != nullptr) {
        expBackground_->addChild(fill_.edge, 1);
    }
    resizeFill();
}

// Fits the stencil, clip and edge light to the bar's percentage. With a background of 331 and a
// bar of 325 the offset is 3; at 40 percent the filled part is 130, so the clip is at x 68 and the
// edge light at 133. The fill must exist, as the stencil and clip are used without a test.
void CommonTopLayer::resizeFill() {
    const float barWidth = expBar_->getContentSize().width;
    const float offset = (expBackground_->getContentSize().width - barWidth) / 2.0f;
    const float filled = barWidth * expBar_->getPercentage() / 100.0f;
    const float y = expBackground_->getContentSize().height / 2.0f;
    fill_.stencil->setContentSize({filled, kExpBarHeight});
    fill_.clip->setPosition(filled / 2.0f + offset, y);
    if (fill_.edge != nullptr) {
        fill_.edge->setPosition(offset + filled, y);
    }
}

void CommonTopLayer::removeFill() {
    // A null clip means there is no fill, so callers need not check before calling.
    if (fill_.clip == nullptr) {
        return;
    }
    const Fill fill = fill_;
    // The members are cleared before the nodes leave the tree, so fill_ does not keep pointers to
    // removed nodes.
    fill_ = Fill{};
    if (fill.edge != nullptr) {
        fill.edge->removeFromParent();
    }
    // The clip goes last because this can run inside a callback scheduled on it, and removing the
    // clip may free that callback.
    fill.clip->removeFromParent();
}

// Plays the end of a level-up on the full bar: the bar light, then the icon light, the switch to
// the new level, and finally the popup. It needs a built fill, since it resizes it.
void CommonTopLayer::flashLevelUp() {
    expBar_->setPercentage(100.0f);
    resizeFill();
    engine::Node* barLight = NodeFactory::nineSlice("home-top-level-light2.png", kLevelLightInsets,
                                                    expBackground_->getContentSize());
    barLight->setPosition(expBackground_->getPosition());
    barLight->setOpacity(0);
    levelButton_->addChild(barLight, 2);
    engine::Sprite* iconLight = NodeFactory::sprite("home-top-level-light.png");
    iconLight->setPosition(levelIcon_->getPosition());
    iconLight->setOpacity(0);
    levelButton_->addChild(iconLight, 2);
    // One sequence on the bar light times both lights. The bar light fades in and out by 0.4
    // seconds, the icon light is up at 0.6, when the numbers change, and it is gone at 0.8, when
    // the popup opens.
    barLight->runAction(engine::Sequence::create(
        engine::FadeIn::create(kFadeSeconds), engine::FadeOut::create(kFadeSeconds),
        engine::CallFunc::create(
            [iconLight] { iconLight->runAction(engine::FadeIn::create(kFadeSeconds)); }),
        engine::DelayTime::create(kFadeSeconds), engine::CallFunc::create([this] {
            // The record is read again here and not passed in, so experience that arrived during
            // the flash is already included.
            const LevelProgress progress =
                LevelProgress::ofLevel(Server::getUserLevel(), Server::getUserExp());
            showLevel(progress.level);
            expBar_->setPercentage(progress.percent);
            removeFill();
            if (engine::ParticleSystem* burst =
                    NodeFactory::particles("top-level-particle-light4.plist")) {
                burst->setAutoRemoveOnFinish(true);
                burst->setPosition(levelIcon_->getPosition());
                levelButton_->addChild(burst, 2);
            }
        }),
        engine::CallFunc::create(
            [iconLight] { iconLight->runAction(engine::FadeOut::create(kFadeSeconds)); }),
        engine::DelayTime::create(kFadeSeconds),
        engine::CallFunc::create([this, barLight, iconLight] {
            iconLight->removeFromParent();
            openLevelUp();
            // Last: removing the light frees this action.
            barLight->removeFromParent();
        })));
}

// Bars on a page and in the scene below it both receive the record events. Only the bar hosted by
// the scene makes a sound, so a gain is not heard twice.
void CommonTopLayer::playGainEffect(const char* effect, float volume) const {
    if (isSceneHosted()) {
        AudioEngine::playEffect(effect, volume, false);
    }
}

void CommonTopLayer::openLevelUp() {
    // Over a page the scene's own bar is alive too and opens the one popup.
    engine::Node* host = getParent();
    // A bar on a page stops here even though it played the flash. The host can also be null, since
    // this runs from a delayed action.
    if (!isSceneHosted() || host == nullptr) {
        return;
    }
    if (AccountUpgradeLayer* popup = AccountUpgradeLayer::create()) {
        host->addChild(popup);
    }
}

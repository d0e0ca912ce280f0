/*
 * Shows a full-screen prize wheel and plays out on its nodes what a LotteryWheel state machine
 * decides. A press, the entitlement event or entering the scene leads to lottery(), which takes a
 * token, sends the request and then lets spinStarted() begin the turn and the time-out. The answer
 * and the end of the acceleration may come in either order; both pass through apply(), and the
 * second of them brings land(). After that, win() celebrates and sends the coins, and handOver()
 * replaces this layer with a stage-2 wheel. A failed or late answer ends in abort(), which readies
 * the wheel for another press.
 */
#include "rewards/LotteryLayer.h"

#include <string>

#include "device/AudioEngine.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/UnixClock.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/PushButton.h"
#include "net/RecordEvents.h"
#include "net/Server.h"
#include "rewards/LotteryAnswer.h"
#include "rewards/RewardWidgets.h"
#include "ui/CoinPackage.h"
#include "ui/CommonUtils.h"
#include "ui/MessageBox.h"

namespace {

constexpr engine::Color4B kBlack{0, 0, 0, 255};
constexpr const char* kParticleName = "Particle";
constexpr const char* kLightsFile = "lottery-light.csb";
constexpr const char* kHintFile = "lottery-arrow.csb";
constexpr const char* kWinFile = "lottery-win.csb";
// Used on both sides of the centre: the hostess stands this far to the left, the close button this
// far to the right.
constexpr float kHostessOffsetX = 360.0f;

void showRefusal(const std::string& key) {
    CommonUtils::showMsg(RewardWidgets::text(key), MessageBox::kRefusalSeconds, nullptr);
}

// The node of a scene file with its timeline running on it; the node is null when the file is
// missing (the loader logs it).
std::pair<engine::Node*, engine::Timeline*> sceneFile(const std::string& file) {
    engine::SceneFileLoader* loader = engine::SceneFileLoader::getInstance();
    engine::Node* node = loader->createNode(file);
    engine::Timeline* timeline = node != nullptr ? loader->createTimeline(file) : nullptr;
    if (timeline != nullptr) {
        node->runAction(timeline);
    }
    return {node, timeline};
}

engine::Vec2 centreOf(const engine::Node& node) {
    return {node.getContentSize().width / 2.0f, node.getContentSize().height / 2.0f};
}

}  // namespace

// Two-phase construction: a layer whose init() fails is deleted here and the caller gets null. A
// good one is autoreleased, so the caller must add it to a parent to keep it.
LotteryLayer* LotteryLayer::create(int type) {
    auto* layer = new LotteryLayer(type);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The picture names count stages from 1 while type_ counts from 0, so type_ 0 with
// "window-spin-stage" and ".jpg" gives "window-spin-stage1.jpg".
std::string LotteryLayer::stageFile(const char* prefix, const char* suffix) const {
    return prefix + std::to_string(type_ + 1) + suffix;
}

bool LotteryLayer::init() {
    if (!engine::LayerColor::init(kBlack)) {
        return false;
    }
    setName(kName);
    // The sheet has to be loaded before addBackground(), addWheel() and addCloseButton(), which
    // look up their pictures by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    AudioEngine::preloadEffect(kSound);
    addBackground();
    addWheel();
    addCloseButton();
    swallowTouches(*this);
    if (type_ == 1) {
        listenForEntitlement();
    }
    return true;
}

void LotteryLayer::onEnter() {
    engine::LayerColor::onEnter();
    // The connection is entered before the possible lottery() below, because that call already
    // sends through it. onExit() undoes these steps in reverse order.
    connection_.enter();
    hold_.raise();
    if (type_ == 1 && Server::getLotteryPurchased()) {
        lottery();
    }
}

void LotteryLayer::onExit() {
    hold_.release();
    connection_.leave();
    engine::LayerColor::onExit();
}

void LotteryLayer::addBackground() {
    const engine::Size size = getContentSize();
    const std::string stage = stageFile("window-spin-stage", ".jpg");
    // The stage picture is half a background, drawn once as it is and once flipped. Each half
    // reaches one unit past the centre line, so with a width of 1000 they end at 501 and begin at
    // 499, and no gap shows between them.
    for (const bool mirrored : {false, true}) {
        engine::Sprite* half = engine::Sprite::create(stage);
        if (half == nullptr) {
            break;
        }
        half->setFlippedX(mirrored);
        half->setAnchorPoint({mirrored ? 0.0f : 1.0f, 0.5f});
        half->setPosition(size.width / 2.0f + (mirrored ? -1.0f : 1.0f), size.height / 2.0f);
        addChild(half);
    }
    if (engine::ParticleSystem* particles =
            engine::ParticleSystem::create(stageFile("lottery", "-particle-light2.plist"))) {
        particles->setPosition(size.width / 2.0f, size.height / 2.0f);
        addChild(particles);
    }
    engine::Sprite* hostess = RewardWidgets::sprite(stageFile("window-spin-girl", ".png"));
    hostess->setAnchorPoint({0.5f, 1.0f});
    hostess->setPosition(size.width / 2.0f - kHostessOffsetX, size.height - 35.0f);
    addChild(hostess);
}

void LotteryLayer::addWheel() {
    engine::Sprite* frame = RewardWidgets::sprite(stageFile("window-spin-bg", ".png"));
    frame->setName("Frame");
    frame->setPosition(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
    addChild(frame);
    // Everything below is a child of the frame and placed in its coordinates. The order of adding
    // is the drawing order: lights, wheel, mask, win holder, pointer, button, hint.
    const engine::Vec2 centre = centreOf(*frame);

    const auto [lights, timeline] = sceneFile(kLightsFile);
    if (lights != nullptr) {
        lights->setPosition(centre);
        frame->addChild(lights);
    }
    // Only a loaded timeline is kept, so lights_ may stay null and later uses test it. The lights
    // rest on frame 0 until a spin starts.
    if (timeline != nullptr) {
        lights_ = timeline;
        timeline->gotoFrameAndPause(0);
    }

    wheel_ = RewardWidgets::sprite("window-spin-mg.png");
    wheel_->setName("Wheel");
    wheel_->setPosition(centre);
    frame->addChild(wheel_);
    // The coins hang on the wheel and not on the frame, so they turn with it.
    engine::Sprite* coins = RewardWidgets::sprite(stageFile("window-spin-coin", ".png"));
    coins->setPosition(centreOf(*wheel_));
    wheel_->addChild(coins);

    engine::Sprite* mask = RewardWidgets::sprite("window-spin-mask.png");
    mask->setPosition(centre);
    frame->addChild(mask);

    // An empty node that reserves a place in the drawing order: the celebration that win() adds
    // much later still appears over the mask but under the pointer and the button.
    winHolder_ = engine::Node::create();
    winHolder_->setName("WinHolder");
    winHolder_->setPosition(centre);
    frame->addChild(winHolder_);

    engine::Sprite* pointer = RewardWidgets::sprite(stageFile("window-spin-arrow", ".png"));
    pointer->setAnchorPoint({0.5f, 0.633f});
    pointer->setPosition(centre.x, frame->getContentSize().height - 40.0f);
    frame->addChild(pointer);

    engine::NineSliceSprite* face =
        engine::NineSliceSprite::createWithSpriteFrameName(stageFile("window-spin-fg", ".png"));
    if (face != nullptr) {
        face->setScale9Enabled(false);
    }
    spinButton_ = engine::PushButton::create(nullptr, face);
    spinButton_->setName("SpinButton");
    spinButton_->setPosition(centre);
    spinButton_->addTargetWithActionForControlEvents(
        this,
        [this](engine::Control* sender, engine::Control::EventType event) {
            funcBtnTouchUpInside(sender, event);
        },
        engine::Control::EventType::TouchUpInside);
    frame->addChild(spinButton_);
    // The caption is a child of its own, not the button's label, so that spinStarted() can hide it
    // and abort() can bring it back while the button face stays.
    spinLabel_ = RewardWidgets::label(RewardWidgets::text("Spin"), SystemFontWeight::Medium, 50.0f,
                                      kBlack, 3.0f);
    spinLabel_->setAnchorPoint({0.5f, 0.5f});
    spinLabel_->setPosition(centreOf(*spinButton_));
    spinButton_->addChild(spinLabel_, 1);
    addHint(*frame);
}

void LotteryLayer::addHint(engine::Node& frame) {
    const auto [hint, timeline] = sceneFile(kHintFile);
    if (hint == nullptr) {
        return;
    }
    hint_ = hint;
    hint_->setName("Hint");
    hint_->setPosition(centreOf(frame));
    frame.addChild(hint_);
    if (timeline != nullptr) {
        timeline->gotoFrameAndPlay(0, true);
    }
    // The caption goes on the first child of the loaded scene instead of its root, so it follows
    // that child if the timeline moves it. A scene without children simply gets no caption.
    if (!hint_->getChildren().empty()) {
        engine::Label* label = RewardWidgets::label(RewardWidgets::text("SpinIt"),
                                                    SystemFontWeight::Medium, 40.0f, kBlack, 2.0f);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setRotation(-30.0f);
        label->setPosition(144.0f, 123.0f);
        hint_->getChildren().front()->addChild(label);
    }
}

void LotteryLayer::addCloseButton() {
    engine::PushButton* close = engine::PushButton::create();
    close->setName("CloseButton");
    engine::Sprite* picture = RewardWidgets::sprite(stageFile("window-spin-close", ".png"));
    const engine::Size pictureSize = picture->getContentSize();
    // The button is half as large again as its picture to make it easier to hit: a 60 by 60
    // picture gives a 90 by 90 button. The size must be set before centreOf() reads it for the
    // picture.
    close->setPreferredSize({pictureSize.width * 1.5f, pictureSize.height * 1.5f});
    picture->setPosition(centreOf(*close));
    close->addChild(picture);
    close->setPosition(getContentSize().width / 2.0f + kHostessOffsetX,
                       getContentSize().height - 60.0f);
    close->addTargetWithActionForControlEvents(
        this,
        [this](engine::Control* sender, engine::Control::EventType event) {
            closeBtnTouchUpInside(sender, event);
        },
        engine::Control::EventType::TouchUpInside);
    addChild(close, 1);
}

void LotteryLayer::swallowTouches(engine::Node& node) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing then keeps it from whatever lies beneath the
    // node. The layer uses this to cover the screen behind it, and win() uses it to cover the
    // layer's own buttons.
    listener->setOnTouchBegan([](engine::Touch&, engine::EventTouch&) { return true; });
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, &node);
}

void LotteryLayer::listenForEntitlement() {
    auto* listener = engine::EventListenerCustom::create(RecordEvents::kLotteryPurchased,
                                                         [this](engine::EventCustom&) {
                                                             // The event alone does not prove the entitlement, so
                                                             // it is read again. An event that arrives during a
                                                             // spin does no harm, as start() gives no token then.
                                                             if (Server::getLotteryPurchased()) {
                                                                 lottery();
                                                             }
                                                         });
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

void LotteryLayer::funcBtnTouchUpInside(engine::Ref* /*sender*/,
                                        engine::Control::EventType /*event*/) {
    if (!state_.isIdle()) {
        return;
    }
    CommonUtils::playClickSound();
    if (type_ == 0 || Server::getLotteryPurchased()) {
        lottery();
    }
}

// The entitlement is not checked here; callers must do that first. What is checked is that the
// wheel is idle, since start() returns a token only then, so a second call during a spin sends
// nothing.
void LotteryLayer::lottery() {
    const std::optional<std::uint64_t> token = state_.start();
    if (!token) {
        return;
    }
    // The stamp's values go out with the request and are also captured by the handler, so that
    // LotteryAnswer can compare the answer with what was sent.
    const AnswerEcho::Sent stamp = AnswerEcho::now();
    const ScreenConnection::SendResult sent = connection_.send(
        "lottery",
        {{"me", stamp.idCode}, {"type", std::to_string(type_)}, {"lt", std::to_string(stamp.lt)}},
        {.waitMask = false}, [this, token = *token, stamp](const ScreenConnection::Answer& answer) {
            answered(token, answer, stamp);
        });
    if (sent != ScreenConnection::SendResult::Sent) {
        // start() has already left idle, so a request that did not go out must be reported as
        // failed or the wheel could never spin again. The returned effect can be ignored because
        // spinStarted() has not yet changed the view.
        state_.answered(*token, std::nullopt);
        return;
    }
    spinStarted(*token);
}

void LotteryLayer::spinStarted(std::uint64_t token) {
    // The hint is removed for good and its pointer cleared; a spin that is aborted does not bring
    // it back.
    if (hint_ != nullptr) {
        hint_->removeFromParent();
        hint_ = nullptr;
    }
    spinLabel_->setVisible(false);
    spinButton_->setEnabled(false);
    if (lights_) {
        lights_->gotoFrameAndPlay(0, true);
    }
    if (engine::ParticleSystem* particles =
            engine::ParticleSystem::create(stageFile("lottery", "-particle-light1.plist"))) {
        particles->setName(kParticleName);
        particles->setPositionType(engine::ParticleConfig::PositionType::Grouped);
        particles->setPosition(centreOf(*spinButton_));
        spinButton_->addChild(particles);
    }
    scheduleOnce(
        [this, token](float) {
            // The token ties this timer to its own spin. timedOut() answers Abort only while that
            // spin still lacks a sector, so a timer that fires after the answer shows no message.
            if (state_.timedOut(token) == LotteryWheel::Effect::Abort) {
                showRefusal("SpinTimeOut");
                abort();
            }
        },
        LotteryWheel::kTimeOutSeconds, kTimeOutKey);
    AudioEngine::playEffect(kSound, 0.5f, false);
    wheel_->runAction(engine::Sequence::create(
        engine::EaseCircleActionIn::create(engine::RotateBy::create(
            LotteryWheel::kAccelerationSeconds, LotteryWheel::kAccelerationDegrees)),
        engine::CallFunc::create([this] {
            // If the sector is already known, apply() starts the landing here and the state is no
            // longer Waiting, so the endless turn must not be added on top. Otherwise the wheel
            // keeps turning, one RotateBy per second, until land() or abort() stops it.
            apply(state_.accelerated());
            if (state_.state() == LotteryWheel::State::Waiting) {
                wheel_->runAction(engine::RepeatForever::create(
                    engine::RotateBy::create(1.0f, LotteryWheel::kWaitingDegreesPerSecond)));
            }
        })));
}

void LotteryLayer::answered(std::uint64_t token, const ScreenConnection::Answer& answer,
                            const AnswerEcho::Sent& sent) {
    // This test comes before the timer is touched: a late answer to an earlier spin must neither
    // cancel the time-out of the current one nor show a message.
    if (!state_.awaits(token)) {
        return;
    }
    unschedule(kTimeOutKey);
    const LotteryAnswer read =
        LotteryAnswer::read(answer, sent, engine::UnixClock::current().nowSeconds());
    if (read.outcome == LotteryAnswer::Outcome::Won) {
        // The owed record load is created as soon as the prize is known, before the landing and
        // the coin flight, so the debt exists even if the layer goes away in between.
        wonReload_ = OwedRecordLoad::create();
    } else {
        showRefusal(read.outcome == LotteryAnswer::Outcome::LoadFailed ? "LoadInfoFailed"
                                                                       : "SpinFailed");
    }
    // While the wheel is still accelerating, a won sector is only stored and the effect is None;
    // the landing then starts from the callback in spinStarted(). Without a sector the effect is
    // Abort.
    apply(state_.answered(token, read.outcome == LotteryAnswer::Outcome::Won
                                     ? std::optional<int>(read.sector)
                                     : std::nullopt));
}

void LotteryLayer::apply(LotteryWheel::Effect effect) {
    switch (effect) {
        case LotteryWheel::Effect::Land:
            land();
            break;
        case LotteryWheel::Effect::Abort:
            abort();
            break;
        case LotteryWheel::Effect::None:
            break;
    }
}

void LotteryLayer::land() {
    // The endless turn has to stop first, both because landing() computes from the current
    // rotation and because a second running rotation would carry the wheel past the sector.
    wheel_->stopAllActions();
    const LotteryWheel::Turn turn =
        LotteryWheel::landing(wheel_->getRotation(), state_.sector().value_or(0));
    wheel_->runAction(engine::Sequence::create(
        engine::EaseCircleActionOut::create(engine::RotateBy::create(turn.seconds, turn.degrees)),
        engine::CallFunc::create([this] { win(); })));
}

void LotteryLayer::win() {
    // Won is not idle, so from here on both button handlers return at once and the layer leaves
    // through handOver().
    state_.landed();
    spinButton_->removeChildByName(kParticleName);
    const auto [celebration, timeline] = sceneFile(kWinFile);
    if (celebration != nullptr) {
        winHolder_->addChild(celebration);
    }
    if (timeline != nullptr) {
        timeline->gotoFrameAndPlay(0, true);
    }
    engine::Layer* overlay = engine::Layer::create();
    overlay->setName("WinOverlay");
    swallowTouches(*overlay);
    addChild(overlay, 10);
    const ServerConnecting::Token token = ServerConnecting::getInstance()->token(this);
    // The wheel's position is relative to the frame, so the frame converts it to the world
    // coordinates where the coins take off.
    const engine::Vec2 from = wheel_->getParent()->convertToWorldSpace(wheel_->getPosition());
    overlay->scheduleOnce(
        [this, token, from](float) {
            // Coin flight and reload may outlast this layer. The reload is therefore captured by
            // shared pointer and runs regardless, while `this` is used only after the token has
            // been found alive.
            CoinPackage::getInstance()->put(from, [this, token, reload = wonReload_] {
                reload->run([this, token](bool) {
                    if (ServerConnecting::alive(token)) {
                        handOver();
                    }
                });
            });
        },
        kWinSeconds, kWinKey);
}

void LotteryLayer::abort() {
    spinButton_->removeChildByName(kParticleName);
    if (lights_) {
        lights_->gotoFrameAndPause(0);
    }
    spinButton_->setEnabled(true);
    spinLabel_->setVisible(true);
    // The actions are stopped before the rotation is reset; a turn still running would move the
    // wheel away from 0 again. It also drops the pending end-of-acceleration callback.
    wheel_->stopAllActions();
    wheel_->setRotation(0.0f);
}

void LotteryLayer::handOver() {
    engine::Node* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    // Removing the layer from its parent may release the last reference to it, so this one keeps
    // it alive until the function returns. The next wheel is added before this one goes, and spins
    // by itself on entering if the entitlement is set.
    const engine::RefPtr<LotteryLayer> keepAlive = this;
    if (LotteryLayer* next = create(1)) {
        parent->addChild(next);
    }
    removeFromParentAndCleanup(true);
}

void LotteryLayer::closeBtnTouchUpInside(engine::Ref* /*sender*/,
                                         engine::Control::EventType /*event*/) {
    // Closing is refused from the start of a spin on, so a prize under way is not cut short by a
    // press.
    if (!state_.isIdle()) {
        return;
    }
    AudioEngine::unloadEffect(kSound);
    engine::TextureCache::getInstance()->removeTextureForKey(
        stageFile("window-spin-stage", ".jpg"));
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    CommonUtils::playClickSound();
    // This comes last because the layer may be destroyed by it; no member may be used afterwards.
    removeFromParentAndCleanup(true);
}

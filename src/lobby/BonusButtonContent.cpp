/*
 * Fills the lobby's bonus button with the content for its current state. The show functions add
 * child nodes to the button and hang any repeating work on those children, so the work stops when
 * the children are removed. The countdown keeps its seconds in the time label's tag, and each tick
 * updates the label and the bar from it. createBar names the parts that setBarPercentage later
 * looks up, so the two must agree on the names and on which node holds them. Missing pictures or
 * animations leave gaps in the look, while the captions and timers go on working.
 */
#include "lobby/BonusButtonContent.h"

#include <string>

#include "device/LocalLanguage.h"
#include "engine/base/Color4B.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/timeline/Timeline.h"
#include "ui/CommonUtils.h"

namespace {

constexpr engine::Color4B kOutline{0, 0, 0, 255};
constexpr float kOutlineWidth = 2.0f;
constexpr float kOfferCaptionY = 32.0f;
constexpr float kCountdownTitleY = 99.0f;
constexpr float kCountdownTimeY = 62.0f;
constexpr float kBarY = 25.0f;
// The fill, the quarter lines and the clipped light are all computed from this size, so the bar is
// resized here alone.
constexpr engine::Size kBarSize{360.0f, 30.0f};
constexpr engine::Rect kBarBackgroundInsets{19.0f, 14.0f, 2.0f, 2.0f};
constexpr engine::Rect kBarFillInsets{17.0f, 14.0f, 1.0f, 2.0f};
constexpr engine::Rect kBarGlossInsets{7.0f, 2.0f, 1.0f, 2.0f};
constexpr float kGlossInset = 30.0f;
constexpr float kGlossHeight = 6.0f;
constexpr float kGlossY = 23.0f;
constexpr float kStencilAlphaThreshold = 0.1f;
constexpr const char* kBarBackground = "home-bottom-timebg.png";
constexpr const char* kClipName = "Clip";
constexpr const char* kFillName = "Fill";
// This key is what lets a new countdown cancel the reminder left by an earlier one.
constexpr const char* kNotificationKey = "TimeBonus";

struct OfferLook {
    const char* file;
    const char* captionKey;
};

// Waiting has no look of its own and would fall into the default with TimeBonus, so showOffer is
// meant for the four offering states.
OfferLook lookOf(BonusButtonState state) {
    switch (state) {
        case BonusButtonState::Daily:
            return {"bottom-daily.csb", "DailyBonus"};
        case BonusButtonState::Video:
            return {"bottom-video.csb", "VideoBonus"};
        case BonusButtonState::Spin:
            return {"bottom-spin.csb", "SpinBonus"};
        default:
            return {"bottom-coin.csb", "TimeBonus"};
    }
}

std::string localized(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

engine::Vec2 centreOf(const engine::Node& node) {
    return {node.getContentSize().width / 2.0f, node.getContentSize().height / 2.0f};
}

// The loaded scene file as decoration, its timeline started; null when the file is missing.
engine::Node* playScene(const std::string& file, bool loop) {
    engine::SceneFileLoader* loader = engine::SceneFileLoader::getInstance();
    engine::Node* node = loader->createNode(file);
    engine::Timeline* timeline = node != nullptr ? loader->createTimeline(file) : nullptr;
    // Both parts are needed: a scene without its timeline is not shown as a still picture, it
    // counts as not loaded.
    if (node == nullptr || timeline == nullptr) {
        return nullptr;
    }
    // The scene is only a picture on top of the button, so it must not keep input listeners of its
    // own.
    engine::SceneFileLoader::removeAllListeners(node);
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(0, loop);
    return node;
}

}  // namespace

engine::Label* BonusButtonContent::caption(const std::string& text, float x, float y) {
    engine::Label* label = engine::Label::createWithSystemFont(
        text, CommonUtils::getSystemFont(false, SystemFontWeight::Regular), kFontSize);
    label->enableOutline(kOutline, kOutlineWidth);
    label->setPosition(x, y);
    return label;
}

void BonusButtonContent::showWaiting(engine::Node& button, std::function<void()> check) {
    const char* frame =
        LocalLanguage::isChinese() ? "home-bottom-bonus-cn.png" : "home-bottom-bonus-en.png";
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame);
    // The check below is scheduled on this node. An empty sprite takes the place of an absent
    // picture, because without a node the button would never leave the waiting state.
    if (picture == nullptr) {
        picture = engine::Sprite::create();
    }
    picture->setPosition(centreOf(button));
    button.addChild(picture);
    picture->schedule([check = std::move(check)](float) { check(); }, 1.0f, kTimeCountKey);
}

void BonusButtonContent::showOffer(engine::Node& button, BonusButtonState state) {
    const OfferLook look = lookOf(state);
    // The animation may fail to load; the caption is added either way, so the offer can still be
    // read.
    if (engine::Node* animation = playScene(look.file, true)) {
        animation->setPosition(centreOf(button));
        button.addChild(animation);
    }
    button.addChild(
        caption(localized(look.captionKey), button.getContentSize().width / 2.0f, kOfferCaptionY));
}

// Shows the time left and a bar, both driven by one schedule on the time label. With 3 seconds
// remaining, the ticks show 2 and then 1, and the third tick calls `ended` without ever showing 0.
void BonusButtonContent::showCountdown(engine::Node& button, const BonusButtonDecision& decision,
                                       int freeCoinCount, std::function<void()> ended) {
    scheduleLocalNotification(static_cast<long>(decision.remaining));
    const float x = button.getContentSize().width / 2.0f;
    button.addChild(caption(localized("TimeBonusIn"), x, kCountdownTitleY));
    engine::Label* time = caption(
        CommonUtils::formatTime(static_cast<long>(decision.remaining), false), x, kCountdownTimeY);
    time->setName(kTimeLabelName);
    // The tag is the countdown's only counter. It has to be set before the first tick, which
    // subtracts one from it.
    time->setTag(static_cast<int>(decision.remaining));
    button.addChild(time);
    engine::Node* bar = createBar(
        BonusButtonRules::percentage(freeCoinCount, decision.interval, decision.remaining));
    bar->setPosition(x, kBarY);
    button.addChild(bar);
    const std::int64_t interval = decision.interval;
    time->schedule(
        [time, bar, interval, freeCoinCount, ended = std::move(ended)](float) {
            const int left = time->getTag() - 1;
            // The end is handled before anything is drawn. `ended` may rebuild the button and
            // remove this label and bar, so the tick returns at once and does not touch them
            // again.
            if (left <= 0) {
                time->unschedule(kTimeCountKey);
                ended();
                return;
            }
            time->setTag(left);
            time->setString(CommonUtils::formatTime(left, false));
            // The bar covers the whole day and not just this interval. With 2 bonuses collected
            // and 3600 of 7200 seconds left, it stands at (2 + 0.5) * 25 = 62.5 percent.
            setBarPercentage(*bar, BonusButtonRules::percentage(freeCoinCount, interval, left));
        },
        1.0f, kTimeCountKey);
}

void BonusButtonContent::scheduleLocalNotification(long seconds) {
    CommonUtils::scheduleLocalNotification();
    // Cancelling first means that showing the countdown again replaces the reminder, so the player
    // does not get one for each time the button was rebuilt.
    CommonUtils::cancelLocalNotification(kNotificationKey);
    CommonUtils::scheduleLocalNotificationOnce(
        kNotificationKey, localized("LocalNotificationTimeBonus"), static_cast<int>(seconds));
}

// Stacks the bar from back to front: background, fill, quarter lines, gloss and the clipped light.
// Apart from the background, a layer whose picture is absent is left out and the rest is still
// built.
engine::Node* BonusButtonContent::createBar(float percentage) {
    engine::NineSliceSprite* background =
        engine::NineSliceSprite::createWithSpriteFrameName(kBarBackground, kBarBackgroundInsets);
    if (background == nullptr) {
        // A plain node lets the caller position and add the result as usual. It has no named
        // children, so later percentage updates find nothing to change.
        return engine::Node::create();
    }
    background->setName(kBarName);
    background->setContentSize(kBarSize);
    const engine::Vec2 middle = centreOf(*background);
    if (engine::NineSliceSprite* fill = engine::NineSliceSprite::createWithSpriteFrameName(
            "home-bottom-timemg.png", kBarFillInsets)) {
        fill->setContentSize(kBarSize);
        fill->setPosition(middle);
        // A progress timer works on a plain sprite, so the stretched nine-slice is drawn once into
        // a texture of the bar's size. The timer then uncovers part of that texture, which keeps
        // the left end cap undistorted at each percentage.
        engine::RenderTexture* canvas = engine::RenderTexture::create(
            static_cast<int>(kBarSize.width), static_cast<int>(kBarSize.height));
        canvas->begin();
        canvas->drawNode(*fill);
        canvas->end();
        engine::ProgressTimer* timer = engine::ProgressTimer::create(
            engine::Sprite::createWithTexture(canvas->getSprite()->getTexture()));
        timer->setName(kFillName);
        timer->setType(engine::ProgressTimer::Type::Bar);
        // The midpoint at x 0 and a change rate along x alone make the fill grow from the left
        // edge to the right at full height.
        timer->setMidpoint({0.0f, 1.0f});
        timer->setBarChangeRate({1.0f, 0.0f});
        timer->setPosition(middle);
        background->addChild(timer);
    }
    // The lines stand at x 90, 180 and 270 of 360, the points the fill reaches after one, two and
    // three collected bonuses.
    for (int quarter = 1; quarter <= 3; ++quarter) {
        if (engine::Sprite* line =
                engine::Sprite::createWithSpriteFrameName("home-bottom-time-line.png")) {
            line->setPosition(kBarSize.width * static_cast<float>(quarter) / 4.0f, middle.y);
            background->addChild(line);
        }
    }
    if (engine::NineSliceSprite* gloss = engine::NineSliceSprite::createWithSpriteFrameName(
            "home-bottom-timefg.png", kBarGlossInsets)) {
        gloss->setContentSize({kBarSize.width - kGlossInset, kGlossHeight});
        gloss->setPosition(middle.x, kGlossY);
        background->addChild(gloss);
    }
    // The stencil uses the background's own shape. setBarPercentage narrows it to the filled
    // width, so the light shows on the filled part alone.
    engine::NineSliceSprite* stencil =
        engine::NineSliceSprite::createWithSpriteFrameName(kBarBackground, kBarBackgroundInsets);
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setName(kClipName);
    // Stencil pixels at or below this alpha let nothing through, so the light also follows the
    // rounded corners.
    clip->setAlphaThreshold(kStencilAlphaThreshold);
    if (engine::ParticleSystem* light =
            engine::ParticleSystem::create("time-particle-light.plist")) {
        clip->addChild(light);
    }
    background->addChild(clip);
    // This has to come last, because it finds the fill and the clip among the children added
    // above.
    setBarPercentage(*background, percentage);
    return background;
}

// Moves the fill and the light together. At 62.5 percent the filled part is 360 * 0.625 = 225
// wide, so the stencil and the light are centred at (112.5, 15). The clip itself stays at the
// background's origin, which lets the same coordinates serve both.
void BonusButtonContent::setBarPercentage(engine::Node& bar, float percentage) {
    if (auto* timer = dynamic_cast<engine::ProgressTimer*>(bar.getChildByName(kFillName))) {
        timer->setPercentage(percentage);
    }
    auto* clip = dynamic_cast<engine::ClippingNode*>(bar.getChildByName(kClipName));
    if (clip == nullptr || clip->getStencil() == nullptr) {
        return;
    }
    const engine::Size filled{kBarSize.width * percentage / 100.0f, kBarSize.height};
    engine::Node* stencil = clip->getStencil();
    stencil->setContentSize(filled);
    stencil->setPosition(filled.width / 2.0f, filled.height / 2.0f);
    for (const auto& light : clip->getChildren()) {
        light->setPosition(filled.width / 2.0f, filled.height / 2.0f);
    }
}

bool BonusButtonContent::playCollect(engine::Node& button, std::function<void()> done) {
    engine::SceneFileLoader* loader = engine::SceneFileLoader::getInstance();
    engine::Node* animation = loader->createNode(kCollectFile);
    engine::Timeline* timeline =
        animation != nullptr ? loader->createTimeline(kCollectFile) : nullptr;
    // Nothing has been added to the button yet, so on false the caller finds it unchanged and has
    // to carry on without the animation.
    if (animation == nullptr || timeline == nullptr) {
        return false;
    }
    engine::SceneFileLoader::removeAllListeners(animation);
    animation->setName(kCollectName);
    animation->setPosition(centreOf(button));
    button.addChild(animation);
    animation->runAction(timeline);
    // The timeline stops with its node, so the callback never outlives the animation.
    timeline->setLastFrameCallFunc([animation, done = std::move(done)] {
        // Removing the animation can destroy the timeline and this callback together with its
        // captures. The local copy keeps the function alive until it has been called.
        const std::function<void()> finish = done;
        animation->removeFromParent();
        finish();
    });
    timeline->gotoFrameAndPlay(0, false);
    return true;
}

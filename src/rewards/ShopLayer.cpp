/*
 * Builds the shop window once from the offers open at that moment, and turns a press on one of
 * them into a claim. init() asks offersShown() what is open, ShopLayout decides the places, and
 * addOffers() makes a full row or a compact picture for each place. The tag put on a button is
 * what funcBtnTouchUpInside() switches on and what reward() sends. Buttons are not updated in
 * place: refresh() swaps the layer for a new one, which runs init() again. rewardPos_ carries the
 * pressed position to claims that may start later.
 */
#include "rewards/ShopLayer.h"

#include <string>

#include "device/LocalLanguage.h"
#include "device/LocalizedFormat.h"
#include "device/VideoAds.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/PushButton.h"
#include "net/Server.h"
#include "rewards/RewardClaim.h"
#include "rewards/RewardWidgets.h"
#include "ui/CommonUtils.h"
#include "ui/MessageBox.h"

namespace {

constexpr float kWindowHeight = 688.0f;
constexpr engine::Size kRowSize{ShopLayout::kRowWidth, 80.0f};
constexpr engine::Rect kRowInsets{42.0f, 39.0f, 1.0f, 2.0f};
constexpr engine::Rect kLineInsets{124.0f, 1.0f, 2.0f, 1.0f};
constexpr engine::Color4B kBlack{0, 0, 0, 255};
constexpr engine::Color4B kGold{255, 215, 0, 255};

// The look of one offer's full row.
struct OfferLook {
    const char* title;
    const char* icon;
    long amount;
    // The icon sits at the row's right end, with this margin; 0 for the left end.
    float rightMargin;
};

// The amount is only what the row displays: reward() sends the tag, not the coins. A margin above
// 0 also makes fullRow() move the icon to the right end.
OfferLook lookOf(int tag) {
    switch (tag) {
        case ShopLayout::Video:
            return {"VideoBonus", "window-store-video.png", 500, 15.0f};
        case ShopLayout::Rate:
            return {"RateBonus", "window-store-rate2.png", 2000, 10.0f};
        case ShopLayout::Share:
            return {"ShareBonus", "window-store-share2.png", 500, 0.0f};
        default:
            return {"DailyBonus", "window-store-free.png", 1000, 0.0f};
    }
}

// The compact form's picture and animation of the rate and share offers.
const char* compactFrame(int tag) {
    return tag == ShopLayout::Rate ? "window-store-rate.png" : "window-store-share.png";
}

const char* compactAnimation(int tag) {
    return tag == ShopLayout::Rate ? "window-store-rate.csb" : "window-store-share.csb";
}

// A missing frame counts as width 0, so place() still gets a usable number and the offer is
// centred on the edge it would otherwise touch.
float compactWidth(int tag) {
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(compactFrame(tag));
    return frame != nullptr ? frame->getOriginalSize().width : 0.0f;
}

}  // namespace

ShopLayer* ShopLayer::create() {
    auto* layer = new ShopLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

std::string ShopLayer::offerName(int tag) {
    return "Offer" + std::to_string(tag);
}

bool ShopLayer::init() {
    const std::string title =
        LocalLanguage::isChinese() ? "window-store-cn.png" : "window-store-en.png";
    // The window filled by addOffers() comes from the base, so the base init runs first; its
    // failure makes create() delete the layer and return null.
    if (!PopupLayer::init(title, kWindowHeight, true)) {
        return false;
    }
    setName(kName);
    getWindow()->setName("Window");
    addOffers();
    return true;
}

void ShopLayer::onEnter() {
    PopupLayer::onEnter();
    connection_.enter();
    hold_.raise();
}

// Undoes onEnter() in reverse order, with the base call last as it was first there.
void ShopLayer::onExit() {
    hold_.release();
    connection_.leave();
    PopupLayer::onExit();
}

void ShopLayer::onEnterTransitionDidFinish() {
    PopupLayer::onEnterTransitionDidFinish();
    // The offers were already chosen in init(), so an ad that becomes ready from this load shows
    // up as an offer only in a shop built later.
    VideoAds::load();
}

ShopLayout::Offers ShopLayer::offersShown() {
    return {.daily = !Server::isDailyReward(),
            .video = !Server::isVideoReward() && VideoAds::isReady(),
            .rate = CommonUtils::needRateUs(),
            .share = CommonUtils::needShare()};
}

void ShopLayer::addOffers() {
    const std::vector<ShopLayout::Place> places = ShopLayout::place(
        offersShown(), compactWidth(ShopLayout::Rate), compactWidth(ShopLayout::Share));
    // With nothing to offer, the separator is left out too.
    if (places.empty()) {
        return;
    }
    if (engine::NineSliceSprite* line =
            RewardWidgets::nineSlice("window-line-w.png", kLineInsets, {888.0f, 2.0f})) {
        line->setName("Separator");
        line->setPosition(PopupLayer::kWindowWidth / 2.0f, 106.0f);
        getWindow()->addChild(line);
    }
    for (const ShopLayout::Place& place : places) {
        // Each place says which form to build; the position is the button's centre, at the same
        // height for both forms.
        engine::PushButton* button = place.compact ? compactOffer(place.tag) : fullRow(place.tag);
        button->setName(offerName(place.tag));
        button->setTag(place.tag);
        button->setPosition(place.x, ShopLayout::kBandY);
        button->addTargetWithActionForControlEvents(
            this,
            [this](engine::Control* sender, engine::Control::EventType event) {
                funcBtnTouchUpInside(sender, event);
            },
            engine::Control::EventType::TouchUpInside);
        getWindow()->addChild(button);
    }
}

engine::PushButton* ShopLayer::fullRow(int tag) {
    const OfferLook look = lookOf(tag);
    engine::PushButton* button = engine::PushButton::create(
        nullptr, RewardWidgets::nineSlice("window-store-free-bg.png", kRowInsets, kRowSize));
    button->setPreferredSize(kRowSize);
    engine::Sprite* icon = RewardWidgets::sprite(look.icon);
    const engine::Size iconSize = icon->getContentSize();
    const bool iconRight = look.rightMargin > 0.0f;
    // A left icon keeps the same margin at its side as above and below: a 60 by 60 icon in the 80
    // high row gets its centre at 30 + 10 = 40. A right one of that size with margin 15 gets 320 -
    // 15 - 30 = 275.
    icon->setPosition(iconRight
                          ? kRowSize.width - look.rightMargin - iconSize.width / 2.0f
                          : iconSize.width / 2.0f + (kRowSize.height - iconSize.height) / 2.0f,
                      kRowSize.height / 2.0f);
    button->addChild(icon);
    // Beside a left icon the texts follow it; beside a right one they start from the left end.
    const float textX = iconRight ? 45.0f : icon->getPositionX() + iconSize.width / 2.0f + 40.0f;
    engine::Label* title = RewardWidgets::label(RewardWidgets::text(look.title),
                                                SystemFontWeight::Medium, 24.0f, kBlack, 2.0f);
    title->setAnchorPoint({0.0f, 1.0f});
    // The title hangs from the icon's top edge and the amount stands on its bottom edge, so the
    // two texts together span the icon's height.
    title->setPosition(textX, kRowSize.height / 2.0f + iconSize.height / 2.0f);
    button->addChild(title);
    engine::Label* amount = RewardWidgets::label(LocalizedFormat::format("CoinVal", {look.amount}),
                                                 SystemFontWeight::Medium, 30.0f);
    amount->setName("Amount");
    amount->setTextColor(kGold);
    amount->setAnchorPoint({0.0f, 0.0f});
    amount->setPosition(textX, kRowSize.height / 2.0f - iconSize.height / 2.0f);
    button->addChild(amount);
    return button;
}

engine::PushButton* ShopLayer::compactOffer(int tag) {
    engine::PushButton* button = engine::PushButton::create();
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(compactFrame(tag));
    if (frame != nullptr) {
        // The size has to be set before the animation is added, because the animation is centred
        // by the button's content size.
        button->setPreferredSize(frame->getOriginalSize());
    }
    engine::SceneFileLoader* loader = engine::SceneFileLoader::getInstance();
    if (engine::Node* animation = loader->createNode(compactAnimation(tag))) {
        engine::SceneFileLoader::removeAllListeners(animation);
        animation->setPosition(button->getContentSize().width / 2.0f,
                               button->getContentSize().height / 2.0f);
        button->addChild(animation);
        // The node and its timeline are created separately from the same file; without a timeline
        // the picture is still added but does not move. With one, it loops from frame 0.
        if (engine::Timeline* timeline = loader->createTimeline(compactAnimation(tag))) {
            animation->runAction(timeline);
            timeline->gotoFrameAndPlay(0, true);
        }
    }
    return button;
}

void ShopLayer::funcBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType /*event*/) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) {
        return;
    }
    CommonUtils::playClickSound();
    // Stored before the switch because reward() and share() both read it, the share claim only
    // once its callback runs. The button's position is in its parent's space, so the parent
    // converts it.
    rewardPos_ = button->getParent()->convertToWorldSpace(button->getPosition());
    switch (button->getTag()) {
        case ShopLayout::Daily:
            reward(ShopLayout::Daily);
            break;
        case ShopLayout::Video:
            // Asked again at the press, since the ad was ready when the shop was built but need
            // not be now. This case shows the ad and does not call reward() itself.
            if (VideoAds::isReady()) {
                VideoAds::show();
            }
            break;
        case ShopLayout::Rate:
            // The order matters: rateUs() acts first, and only if it succeeds is it asked whether
            // the rating is still wanted.
            if (CommonUtils::rateUs() && CommonUtils::needRateUs()) {
                reward(ShopLayout::Rate);
            }
            break;
        case ShopLayout::Share:
            share();
            break;
        default:
            break;
    }
}

void ShopLayer::share() {
    const std::string text =
        LocalizedFormat::format("NewVersionShare", {RewardWidgets::text("AppName")});
    // The callback can run after this layer is gone, so it carries a token and tests it before
    // anything that uses the layer; the && keeps reward() from being reached with a dead one.
    const ServerConnecting::Token token = ServerConnecting::getInstance()->token(this);
    CommonUtils::share(
        rewardPos_, text, "",
        [this, token] {
            if (ServerConnecting::alive(token) && CommonUtils::needShare()) {
                reward(ShopLayout::Share);
            }
        },
        false);
}

void ShopLayer::reward(int what) {
    const std::string idCode = Server::getIDCode();
    // Without an id there is nobody to credit, so the player gets a message and no request is
    // sent.
    if (idCode.empty()) {
        CommonUtils::showMsg(RewardWidgets::text("NeedLogin"), MessageBox::kRefusalSeconds,
                             nullptr);
        return;
    }
    RewardClaim::send(
        connection_, this, "reward",
        {{"me", idCode}, {"what", std::to_string(what)}, {"version", CommonUtils::getAppVersion()}},
        rewardPos_, [this](bool reloaded) {
            // Only a reloaded record can change which offers are open; otherwise the present shop
            // stays as it is.
            if (reloaded) {
                refresh();
            }
        });
}

void ShopLayer::refresh() {
    // Read before the removal, after which the layer no longer has a parent to add the new shop
    // to.
    engine::Node* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    // Removal may drop the last reference to this layer while its own method is still running;
    // this one keeps it until the return.
    const engine::RefPtr<ShopLayer> keepAlive = this;
    removeFromParentAndCleanup(true);
    if (ShopLayer* shop = create()) {
        parent->addChild(shop);
    }
}

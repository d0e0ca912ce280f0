/*
 * Builds the two VIP cards and sends the daily coin claim of an active one. addCard() works from
 * top to bottom, each part placed by the one above it: title, picture, then the daily row, which
 * only an active type gets. What a card shows comes from one VIPCardState taken at the server time
 * while it is built. If the coins are already claimed, a countdown covers the row and calls
 * refresh() when it runs out; a claim ends in refresh() as well. Card indexes start at 0 and VIP
 * types at 1, so the code converts between them by adding 1.
 */
#include "rewards/VIPLayer.h"

#include <cstdio>
#include <utility>

#include "device/LocalLanguage.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "net/RecordEvents.h"
#include "net/Server.h"
#include "rewards/IAPInfo.h"
#include "rewards/RewardClaim.h"
#include "rewards/RewardWidgets.h"
#include "rewards/VIPInfoReader.h"
#include "ui/CommonUtils.h"

namespace {

constexpr float kWindowHeight = 688.0f;
constexpr engine::Size kCardSize{320.0f, 450.0f};
// Distance of each card's centre from the window's middle: 480 - 210 = 270 and 480 + 210 = 690,
// which leaves 100 between the 320 wide cards.
constexpr float kCardOffsetX = 210.0f;
constexpr float kCardY = (kWindowHeight - 128.0f) * 0.55f;
constexpr engine::Rect kCardInsets{49.0f, 49.0f, 2.0f, 2.0f};
constexpr engine::Size kClaimSize{250.0f, 60.0f};
constexpr engine::Size kStripSize{290.0f, 45.0f};
constexpr float kTextSize = 24.0f;
constexpr engine::Color4B kTitleOutline{92, 48, 2, 255};
constexpr engine::Color4B kClaimOutline{23, 115, 23, 255};
constexpr engine::Color4B kClaimedOutline{61, 61, 61, 255};
constexpr const char* kBadgeDigits = "home-level-digit.png";
constexpr const char* kWarningDigits = "window-card-digit.png";
constexpr const char* kNumberDigits = "window-piggy-digit.png";

// The pictures of one card; card 0 shows VIP type 1, card 1 type 2.
struct CardLook {
    const char* background;
    const char* pictureChinese;
    const char* picture;
    const char* badge;
};

constexpr CardLook kLooks[VIPLayer::kCardCount] = {
    {"window-card-bgpurple.png", "window-card-bcn.png", "window-card-ben.png",
     "window-card-lable1.png"},
    {"window-card-bgred.png", "window-card-ycn.png", "window-card-yen.png",
     "window-card-lable2.png"},
};

std::string text(const std::string& key) {
    return RewardWidgets::text(key);
}

engine::Label* benefitText(const std::string& key) {
    return RewardWidgets::label(text(key), SystemFontWeight::Regular, kTextSize);
}

engine::Node* benefitNumber(const std::string& digits) {
    return RewardWidgets::digits(digits, kNumberDigits, 16, 21, '0');
}

// Gives digits only, as the percent sign is a separate sprite. "%.0f" rounds where a cast would
// cut off: 0.29 * 100.0 falls just below 29 in floating point and still prints "29".
std::string percentDigits(IAPVIPType type) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.0f", IAPInfo::vipTimeBonusShort(type) * 100.0);
    return digits;
}

}  // namespace

VIPLayer::VIPLayer(VIPInfos vipInfos)
    : CardPopup([] { return Server::getVIPInfo(); }), vipInfos_(std::move(vipInfos)) {}

VIPLayer* VIPLayer::create(const VIPInfos& vipInfos) {
    return initialized(new VIPLayer(vipInfos));
}

void VIPLayer::load(std::function<void()> onLoaded, std::function<void()> onFailed) {
    // The reader named here yields the VIPInfos that create() takes.
    loadPopup<VIPLayer, VIPInfoReader>("loadVIP", std::move(onLoaded), std::move(onFailed));
}

void VIPLayer::reload(std::function<void()> onLoaded, std::function<void()> onFailed) {
    load(std::move(onLoaded), std::move(onFailed));
}

bool VIPLayer::init() {
    return initFrame({"window-card-cn.png", "window-card-en.png", kWindowHeight, kName,
                      RecordEvents::kVIPInfoChange, kRefreshKey});
}

void VIPLayer::addCard(int index) {
    const int type = index + 1;
    engine::Node* card = RewardWidgets::panel(kLooks[index].background, kCardInsets, kCardSize);
    card->setName(cardName(index));
    card->setPosition(PopupLayer::kWindowWidth / 2.0f + (index == 0 ? -kCardOffsetX : kCardOffsetX),
                      kCardY);
    getWindow()->addChild(card);

    engine::Label* title =
        RewardWidgets::label(text("VIPName_" + std::to_string(type)), SystemFontWeight::Semibold,
                             30.0f, kTitleOutline, 2.0f);
    title->setAnchorPoint({0.5f, 1.0f});
    title->setPosition(kCardSize.width / 2.0f, kCardSize.height - 25.0f);
    card->addChild(title);

    const auto found = vipInfos_.find(type);
    // A type missing from the map is given zero times, so its expiration lies before any real
    // server time and the card is built as inactive.
    const VIPCardState state = VIPCardState::at(
        found != vipInfos_.end() ? found->second : VIPInfo{}, Server::getServerTime());
    // The title is anchored at its top, so its position less its height is its lower edge, where
    // the picture starts.
    engine::Node* picture =
        addPicture(*card, index, title->getPositionY() - title->getContentSize().height);
    addBadge(*card, index, state);
    if (state.active) {
        const float gap = LocalLanguage::isChinese() ? 10.0f : 5.0f;
        // The row hangs below the picture's lower edge, which is why addPicture() returns the
        // sprite.
        addDailyRow(*card, index,
                    picture->getPositionY() - picture->getContentSize().height / 2.0f - gap, state);
    }
    addBenefits(*card, type);
}

engine::Node* VIPLayer::addPicture(engine::Node& card, int index, float top) {
    const bool chinese = LocalLanguage::isChinese();
    engine::Sprite* picture =
        RewardWidgets::sprite(chinese ? kLooks[index].pictureChinese : kLooks[index].picture);
    // Moves the non-Chinese picture up by 15, over the lower edge of the title.
    const float raise = chinese ? 0.0f : 15.0f;
    picture->setPosition(kCardSize.width / 2.0f,
                         top - picture->getContentSize().height / 2.0f + raise);
    card.addChild(picture);
    if (engine::ParticleSystem* light =
            engine::ParticleSystem::create("window-card-particle-light.plist")) {
        light->setPosition(picture->getPosition());
        card.addChild(light);
    }
    return picture;
}

void VIPLayer::addBadge(engine::Node& card, int index, const VIPCardState& state) {
    engine::Sprite* badge = RewardWidgets::sprite(kLooks[index].badge);
    badge->setPosition(kCardSize.width * 0.08f, kCardSize.height * 0.95f);
    card.addChild(badge, 1);
    // An inactive state has badgeDays 0, which warningBadge() alone would count as low, so the
    // active flag is tested too. An active card warns at 7 days and no longer at 8.
    const bool warning = state.active && state.warningBadge();
    engine::Node* days =
        RewardWidgets::digits(state.active ? std::to_string(state.badgeDays) : "30",
                              warning ? kWarningDigits : kBadgeDigits, 17, 23, '0');
    days->setName(warning ? "WarningDays" : "Days");
    days->setAnchorPoint({0.5f, 0.5f});
    days->setPosition(badge->getContentSize().width / 2.0f, badge->getContentSize().height / 2.0f);
    badge->setName("Badge");
    badge->addChild(days);
}

void VIPLayer::addDailyRow(engine::Node& card, int index, float top, const VIPCardState& state) {
    const IAPVIPType type = static_cast<IAPVIPType>(index + 1);
    engine::Sprite* icon = RewardWidgets::sprite("window-store-coin-s.png");
    // An empty node 5 wide serves as the space between icon and number, because row() sets its
    // pieces side by side without a gap.
    engine::Node* gap = engine::Node::create();
    gap->setContentSize({5.0f, 0.0f});
    engine::Node* row = RewardWidgets::row(
        {icon, gap, benefitNumber(std::to_string(IAPInfo::vipEveryDayCoinNum(type)))});
    row->setName("DailyCoins");
    row->setAnchorPoint({0.5f, 0.5f});
    const float rowY = top - row->getContentSize().height / 2.0f;
    row->setPosition(kCardSize.width / 2.0f, rowY);
    card.addChild(row);

    // The row is built only for an active card, so a remaining time above 0 means the coins were
    // claimed less than a day ago.
    const bool claimed = state.claimRemaining > 0;
    engine::PushButton* button =
        RewardWidgets::button("common-btn-greens.png", kClaimSize, text(claimed ? "Got" : "Get"),
                              claimed ? kClaimedOutline : kClaimOutline);
    button->setName("GetButton");
    // cardButtonPressed() gets the VIP type back from this tag.
    button->setTag(index);
    button->setPosition(160.0f, 55.0f);
    wireCardButton(*button);
    card.addChild(button, 2);
    // A claimed button stays visible but disabled, and the countdown takes over the row's place.
    if (claimed) {
        button->setEnabled(false);
        addCountdown(card, index, rowY, state.claimRemaining);
    }
}

void VIPLayer::addCountdown(engine::Node& card, int index, float rowY, std::int64_t remaining) {
    engine::LayerColor* strip = engine::LayerColor::create({0, 0, 0, 255});
    strip->setContentSize(kStripSize);
    // The strip is placed by its lower left corner: 15 on each side of 290 fills the card's 320,
    // and half its height below rowY centres it on the coin row. Being opaque and at order 1, it
    // hides that row.
    strip->setPosition(15.0f, rowY - kStripSize.height / 2.0f);
    strip->setName("Countdown");
    card.addChild(strip, 1);
    engine::Label* label = RewardWidgets::label(CommonUtils::formatTime(remaining, false),
                                                SystemFontWeight::Regular, kTextSize);
    label->setName("Time");
    label->setTag(index);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(kStripSize.width / 2.0f, kStripSize.height / 2.0f);
    strip->addChild(label);
    // Set before the timer is scheduled, since the callback reads this entry. Each card has its
    // own, so the two count down independently.
    countdowns_[index] = ClaimCountdown(remaining);
    label->schedule(
        [this, label, index](float seconds) {
            // Each tick passes the elapsed seconds on to the countdown. While it returns a value,
            // that is the time to show; no value means the wait is over, so the timer is stopped
            // and the popup refreshed.
            if (const std::optional<std::int64_t> shown = countdowns_[index].step(seconds)) {
                label->setString(CommonUtils::formatTime(static_cast<long>(*shown), false));
                return;
            }
            label->unschedule(kCountdownKey);
            refresh();
        },
        1.0f, kCountdownKey);
}

void VIPLayer::addBenefits(engine::Node& card, int type) {
    const bool chinese = LocalLanguage::isChinese();
    const IAPVIPType vip = static_cast<IAPVIPType>(type);
    const std::string coins = std::to_string(IAPInfo::vipEveryDayCoinNum(vip));
    const std::string percent = percentDigits(vip);
    // One bullet point: `first` is centred on height `y`, and `second`, if not null, continues
    // below it.
    struct Line {
        float y;
        engine::Node* first;
        engine::Node* second;
    };
    std::vector<Line> lines;
    // Chinese needs one row per benefit, with the words from the string table; the other languages
    // use two rows each, with the English words written here.
    if (chinese) {
        lines = {{175.0f,
                  RewardWidgets::row(
                      {benefitText("VIPIntro2"), benefitNumber(coins), benefitText("Coin")}),
                  nullptr},
                 {135.0f,
                  RewardWidgets::row({benefitText("VIPIntro3"), benefitNumber(percent),
                                      RewardWidgets::sprite("window-card-percent.png")}),
                  nullptr}};
    } else {
        engine::Node* coinNumber = benefitNumber(coins);
        engine::Node* percentNumber = benefitNumber(percent);
        lines = {{205.0f, RewardWidgets::row({benefitText("You can get "), coinNumber}),
                  benefitText("coins every day")},
                 {140.0f, benefitText("Time bonus is short-"),
                  RewardWidgets::row({benefitText("ened by "), percentNumber,
                                      RewardWidgets::sprite("window-card-percent.png")})}};
        // The numbers sit a little lower than the words before them.
        coinNumber->setPositionY(coinNumber->getPositionY() - 2.0f);
        percentNumber->setPositionY(percentNumber->getPositionY() - 2.0f);
    }
    for (const Line& line : lines) {
        engine::Sprite* bullet = RewardWidgets::sprite("window-card-point.png");
        bullet->setPosition(bullet->getContentSize().width / 2.0f + 25.0f, line.y);
        card.addChild(bullet);
        // The bullet's left edge is at 25, so the text starts at 25 + its width + 5; a bullet 20
        // wide puts it at 50.
        const float x = bullet->getPositionX() + bullet->getContentSize().width / 2.0f + 5.0f;
        line.first->setAnchorPoint({0.0f, 0.5f});
        line.first->setPosition(x, line.y);
        card.addChild(line.first);
        if (line.second != nullptr) {
            line.second->setAnchorPoint({0.0f, 1.0f});
            // The second row's top reaches 5 above the first row's lower edge: with a first row 30
            // high at 205, that edge is at 190 and the second row starts at 195.
            line.second->setPosition(x, line.y - line.first->getContentSize().height / 2.0f + 5.0f);
            card.addChild(line.second);
        }
    }
}

// One picture serves both sides, mirrored on the left; each is centred 9 inside its edge and at
// half the window's height.
void VIPLayer::addDecoration() {
    engine::Sprite* right = RewardWidgets::sprite("window-card-pic1.png");
    right->setPosition(PopupLayer::kWindowWidth - 9.0f, 344.0f);
    getWindow()->addChild(right);
    engine::Sprite* left = RewardWidgets::sprite("window-card-pic1.png");
    left->setFlippedX(true);
    left->setPosition(9.0f, 344.0f);
    getWindow()->addChild(left);
}

void VIPLayer::cardButtonPressed(engine::Control& button) {
    const engine::Vec2 from = button.getParent()->convertToWorldSpace(button.getPosition());
    // The callback ignores its flag, so the popup refreshes whether or not the record was
    // reloaded, unlike the shop, which does so only after a reload.
    RewardClaim::send(connection(), this, "vipdaily",
                      {{"me", Server::getIDCode()}, {"type", std::to_string(button.getTag() + 1)}},
                      from, [this](bool) { refresh(); });
}

/*
 * Draws the two bank cards from a map of balances and sends the withdrawal. load() fetches the map
 * through BankInfoReader, create() builds the popup, and init() hands over to CardPopup's frame,
 * which calls back addDecoration() and then addCard() for each card. Whether a type is listed in
 * balances_ decides between the stored amount, with a cash button if the server time is known, and
 * the default amount. balances_ is not updated after a withdrawal: refresh() loads a new popup in
 * place of this one. Card indexes start at 0 and bank types at 1.
 */
#include "rewards/BankLayer.h"

#include <cstdio>
#include <utility>

#include "device/LocalLanguage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "net/RecordEvents.h"
#include "net/Server.h"
#include "rewards/IAPInfo.h"
#include "rewards/RewardClaim.h"
#include "rewards/RewardWidgets.h"
#include "ui/CommonUtils.h"
#include "ui/MessageBox.h"

namespace {

constexpr float kWindowHeight = 688.0f;
constexpr engine::Size kCardSize{320.0f, 450.0f};
constexpr float kCardOffsetX = 210.0f;
// Centres the cards in the height left after taking off 128: (688 - 128) * 0.5 = 280.
constexpr float kCardY = (kWindowHeight - 128.0f) * 0.5f;
constexpr engine::Rect kCardInsets{39.0f, 39.0f, 2.0f, 2.0f};
constexpr engine::Rect kBannerInsets{9.0f, 9.0f, 2.0f, 1.0f};
constexpr engine::Rect kDisplayInsets{37.0f, 33.0f, 1.0f, 2.0f};
constexpr engine::Size kBannerSize{330.0f, 70.0f};
constexpr engine::Size kPanelSize{300.0f, 240.0f};
constexpr engine::Size kDisplaySize{300.0f, 68.0f};
constexpr engine::Size kCashSize{300.0f, 60.0f};
constexpr float kRulesSize = 24.0f;
constexpr engine::Color4B kBlack{0, 0, 0, 255};
constexpr engine::Color4B kCashOutline{23, 115, 23, 255};

// The pictures and colours of one card; card 0 shows bank type 1, card 1 type 2.
struct CardLook {
    const char* background;
    const char* piggy;
    const char* banner;
    engine::Color4B nameOutline;
    const char* panel;
    const char* display;
};

// Indexed by card, so its order must match the bank types: addCard() uses the index and
// addBalance() uses type - 1.
constexpr CardLook kLooks[BankLayer::kCardCount] = {
    {"window-piggy-bgpurple.png",
     "window-piggy-purple.png",
     "window-piggy-namepurple.png",
     {32, 0, 173, 255},
     "window-piggy-barpurple.png",
     "window-piggy-displaypurple.png"},
    {"window-piggy-bgred.png",
     "window-piggy-red.png",
     "window-piggy-namered.png",
     {142, 20, 65, 255},
     "window-piggy-barred.png",
     "window-piggy-displayred.png"},
};

std::string text(const std::string& key) {
    return RewardWidgets::text(key);
}

engine::Label* rulesText(const std::string& key) {
    return RewardWidgets::label(text(key), SystemFontWeight::Regular, kRulesSize);
}

engine::Node* rulesNumber(long number) {
    return RewardWidgets::digits(std::to_string(number), "window-piggy-digit.png", 16, 21, '0');
}

// The share is a fraction, so 0.05 is drawn as 5 followed by the percent picture; a part of a
// percent is rounded away by the format.
engine::Node* rulesPercent(IAPBankType type) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.0f", IAPInfo::bankStorePercent(type) * 100.0);
    engine::Node* number = RewardWidgets::digits(digits, "window-piggy-digit.png", 16, 21, '0');
    return RewardWidgets::row({number, RewardWidgets::sprite("window-card-percent.png")});
}

// Two decimals are kept even for whole amounts, so 1234.5 becomes "1234.50".
std::string balanceText(double balance) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", balance);
    return digits;
}

void showFailure(const std::string& key) {
    CommonUtils::showMsg(text(key), MessageBox::kRefusalSeconds, nullptr);
}

}  // namespace

// CardPopup calls this reader once while it is being constructed and again on each record event,
// so the popup reloads when the activation flips between "0" and "1", not when a balance changes.
BankLayer::BankLayer(BankBalances balances)
    : CardPopup([] { return std::string(Server::isBankActivated() ? "1" : "0"); }),
      balances_(std::move(balances)) {}

BankLayer* BankLayer::create(const BankBalances& balances) {
    return initialized(new BankLayer(balances));
}

// The template arguments supply both halves of the work: BankInfoReader::read() judges the answer
// and BankLayer::create() builds the popup from the map it returns.
void BankLayer::load(std::function<void()> onLoaded, std::function<void()> onFailed) {
    loadPopup<BankLayer, BankInfoReader>("loadBank", std::move(onLoaded), std::move(onFailed));
}

// Lets CardPopup::refresh() reach the static load(), which knows the endpoint and the reader of
// this popup.
void BankLayer::reload(std::function<void()> onLoaded, std::function<void()> onFailed) {
    load(std::move(onLoaded), std::move(onFailed));
}

bool BankLayer::init() {
    return initFrame({"window-piggy-cn.png", "window-piggy-en.png", kWindowHeight, kName,
                      RecordEvents::kBankActivated, kRefreshKey});
}

// Card 0 becomes type 1, placed 210 to the left of the window's centre, and card 1 becomes type 2,
// placed 210 to the right. The card is built for an inactive bank too, which then shows its rules
// and default amount.
void BankLayer::addCard(int index) {
    const CardLook& look = kLooks[index];
    const int type = index + 1;
    engine::Node* card = RewardWidgets::panel(look.background, kCardInsets, kCardSize);
    card->setName(cardName(index));
    card->setPosition(PopupLayer::kWindowWidth / 2.0f + (index == 0 ? -kCardOffsetX : kCardOffsetX),
                      kCardY);
    getWindow()->addChild(card);

    engine::Sprite* piggy = RewardWidgets::sprite(look.piggy);
    piggy->setPosition(160.0f, 455.0f);
    // The higher order keeps the piggy in front of the banner and the panel, which are added later
    // with the default order.
    card->addChild(piggy, 1);

    engine::Node* banner = RewardWidgets::panel(look.banner, kBannerInsets, kBannerSize);
    banner->setPosition(160.0f, 365.0f);
    card->addChild(banner);
    engine::Label* name =
        RewardWidgets::label(text("BankName_" + std::to_string(type)), SystemFontWeight::Semibold,
                             30.0f, look.nameOutline, 2.0f);
    name->setAnchorPoint({0.5f, 0.5f});
    name->setPosition(kBannerSize.width / 2.0f, kBannerSize.height / 2.0f + 5.0f);
    banner->addChild(name);

    engine::Node* panel = RewardWidgets::panel(look.panel, kCardInsets, kPanelSize);
    panel->setName("Rules");
    panel->setPosition(160.0f, 205.0f);
    card->addChild(panel);
    addRules(*panel, type);
    addBalance(*panel, type);
    // An active bank with a balance of 0 still gets the button, and cardButtonPressed() then
    // answers the press with a message. Without a server time the button is left out.
    if (balances_.contains(type) && Server::getServerTime() != 0) {
        addCashButton(*card, index);
    }
}

// Positions are in the coordinates of the rules panel, so the display sits at its bottom edge: it
// is 68 high and centred at y 34.
void BankLayer::addBalance(engine::Node& panel, int type) {
    const CardLook& look = kLooks[type - 1];
    engine::Node* display = RewardWidgets::panel(look.display, kDisplayInsets, kDisplaySize);
    display->setName("Balance");
    display->setPosition(150.0f, 34.0f);
    panel.addChild(display);
    // The light is only an ornament, so the card is completed without it when the particle file
    // gives no system.
    if (engine::ParticleSystem* light =
            engine::ParticleSystem::create("window-piggy-particle-light.plist")) {
        light->setPosition(display->getPosition());
        panel.addChild(light);
    }

    // Being listed is what makes a bank active, so a listed balance of 0 shows "0.00" and not the
    // default amount.
    const auto found = balances_.find(type);
    const bool active = found != balances_.end();
    engine::Node* amount =
        active ? static_cast<engine::Node*>(RewardWidgets::label(balanceText(found->second),
                                                                 SystemFontWeight::Medium, 32.0f))
               : RewardWidgets::digits(
                     std::to_string(IAPInfo::bankDefaultStoredNum(static_cast<IAPBankType>(type))),
                     "home-theme-play-digit.png", 25, 32, '/');
    amount->setName("Amount");
    engine::Sprite* icon = RewardWidgets::sprite("window-rank-balance.png");
    const float textWidth = amount->getContentSize().width;
    // Moves the icon left by half of the number's width plus spacing, so that the icon and number
    // together sit near the middle. A number 100 wide puts the icon at 150 - 115 / 2 = 92.5, and
    // the number then starts 10 to the right of the icon's edge. The number must have its final
    // text before this, since its width is measured here.
    icon->setPosition(kDisplaySize.width / 2.0f - (textWidth + 15.0f) / 2.0f,
                      kDisplaySize.height / 2.0f);
    display->addChild(icon);
    amount->setAnchorPoint({0.0f, 0.5f});
    amount->setPosition(icon->getPositionX() + icon->getContentSize().width / 2.0f + 10.0f,
                        kDisplaySize.height / 2.0f);
    display->addChild(amount);

    engine::Label* caption = RewardWidgets::label(text(active ? "StoreNow" : "DefaultStore"),
                                                  SystemFontWeight::Medium, 18.0f, kBlack, 2.0f);
    caption->setName("Caption");
    caption->setAnchorPoint({0.5f, 0.5f});
    // The caption's centre is 20 above the display's top edge: 34 + 34 + 20 = 88 in the panel.
    caption->setPosition(display->getPositionX(),
                         display->getPositionY() + kDisplaySize.height / 2.0f + 20.0f);
    panel.addChild(caption);
}

// Builds the lines as separate nodes, because a line can mix text with picture digits, and then
// stacks them. Only type 1 has a minimum bet to show. The breaks are made by hand to fit the
// panel, so a changed wording or text size needs them checked again.
void BankLayer::addRules(engine::Node& panel, int type) {
    const bool chinese = LocalLanguage::isChinese();
    const IAPBankType bank = static_cast<IAPBankType>(type);
    std::vector<engine::Node*> lines;
    if (chinese && type == 1) {
        lines = {RewardWidgets::row({rulesText("BankIntro_1_1"),
                                     rulesNumber(IAPInfo::bankStoreCondition(1)),
                                     rulesText("BankIntro_1_2")}),
                 RewardWidgets::row({rulesText("BankIntro_1_3"), rulesPercent(bank)})};
    } else if (chinese) {
        lines = {rulesText("BankIntro_2_1"),
                 RewardWidgets::row({rulesText("BankIntro_2_2"), rulesPercent(bank)})};
    } else if (type == 1) {
        // The English wording itself is passed as the text key, including the spaces next to the
        // numbers and the hyphen that splits "automatically" over two lines.
        lines = {rulesText("Each bet of more than"),
                 RewardWidgets::row({rulesNumber(IAPInfo::bankStoreCondition(1)),
                                     rulesText(" coins will automati-")}),
                 RewardWidgets::row(
                     {rulesText("cally store "), rulesPercent(bank), rulesText(" of the bet")}),
                 rulesText("amount.")};
    } else {
        lines = {rulesText("Each bet will automati-"),
                 RewardWidgets::row(
                     {rulesText("cally store "), rulesPercent(bank), rulesText(" of the bet")}),
                 rulesText("amount.")};
    }
    float top = kPanelSize.height - (chinese ? 40.0f : 10.0f);
    for (engine::Node* line : lines) {
        line->setAnchorPoint({0.0f, 1.0f});
        line->setPosition(10.0f, top);
        top -= line->getContentSize().height;
        panel.addChild(line);
    }
}

void BankLayer::addCashButton(engine::Node& card, int index) {
    engine::PushButton* button =
        RewardWidgets::button("common-btn-greens.png", kCashSize, text("Cash"), kCashOutline);
    button->setName("CashButton");
    // The tag carries the card index to cardButtonPressed(), which has no other way to tell the
    // two buttons apart.
    button->setTag(index);
    button->setPosition(160.0f, 44.0f);
    wireCardButton(*button);
    card.addChild(button, 2);
}

void BankLayer::addDecoration() {
    engine::Sprite* right = RewardWidgets::sprite("window-piggy-coin1.png");
    const float width = right->getContentSize().width;
    // The picture reaches 20 past the window's right edge: its centre is half its width inside the
    // edge, then moved out by 20. The left one mirrors this with the same width, as it uses the
    // same picture.
    right->setPosition(PopupLayer::kWindowWidth - width / 2.0f + 20.0f, 444.0f);
    getWindow()->addChild(right);
    engine::Sprite* left = RewardWidgets::sprite("window-piggy-coin1.png");
    left->setFlippedX(true);
    left->setPosition(width / 2.0f - 20.0f, 444.0f);
    getWindow()->addChild(left);
    engine::Sprite* bottom = RewardWidgets::sprite("window-piggy-coin2.png");
    bottom->setAnchorPoint({0.0f, 0.0f});
    bottom->setPosition(0.0f, 0.0f);
    getWindow()->addChild(bottom);
}

void BankLayer::cardButtonPressed(engine::Control& button) {
    const int type = button.getTag() + 1;
    const auto found = balances_.find(type);
    // The balance is judged here only when the server time and the ID code are known; otherwise
    // the press goes on to RewardClaim::send(). A type missing from the map counts as having
    // nothing to withdraw, the same as a balance of 0.
    if (Server::getServerTime() > 0 && !Server::getIDCode().empty() &&
        (found == balances_.end() || found->second <= 0.0)) {
        showFailure("BankLess");
        return;
    }
    // The button's position is relative to its card, so the card has to convert it to world space.
    const engine::Vec2 from = button.getParent()->convertToWorldSpace(button.getPosition());
    // The request names the player and the bank type but no amount. The result flag is ignored, so
    // this popup is reloaded whether the claim succeeded or not.
    RewardClaim::send(connection(), this, "bankcash",
                      {{"me", Server::getIDCode()}, {"type", std::to_string(type)}}, from,
                      [this](bool) { refresh(); });
}

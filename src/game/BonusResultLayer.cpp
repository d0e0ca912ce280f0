/*
 * Builds the popup that closes a bonus game and plays its sound as soon as it is built. init()
 * sets up the popup window first and then fills it with pictures, the amount won and the way back,
 * all placed relative to the window's size. The back button ends in closeBtnTouchUpInside(), which
 * hands the closing to the bonus layer when the popup stands on one.
 */
#include "game/BonusResultLayer.h"

#include <cstdio>
#include <string>

#include "device/AudioEngine.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "game/BonusLayer.h"
#include "lobby/NodeFactory.h"
#include "ui/CommonUtils.h"

namespace {

constexpr engine::Color4B kGold{255, 215, 0, 255};
constexpr engine::Rect kButtonInsets{30.0f, 30.0f, 1.0f, 1.0f};
constexpr engine::Size kButtonSize{300.0f, 80.0f};
constexpr float kButtonY = 95.0f;

// Formats into a fixed buffer: snprintf cuts text off after 95 characters instead of overrunning
// it. The values must match the format's types, which is why callers widen floats to double.
std::string formatted(const char* format, auto... values) {
    char text[96];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

BonusResultLayer* BonusResultLayer::create(int win, float bet) {
    return engine::createAutoreleased<BonusResultLayer>(win, bet);
}

bool BonusResultLayer::init(int win, float bet) {
    const std::string title = std::string("window-con-") + NodeFactory::languageSuffix() + ".png";
    // The window that every later step adds to comes from the base class, so a failed base init
    // ends here before getWindow() is used.
    if (!PopupLayer::init(title, kHeight, false)) {
        return false;
    }
    setName(kName);
    getWindow()->setName(kWindowName);
    // Both values must be stored before addAmount() runs, because it reads the members and takes
    // no arguments.
    win_ = win;
    bet_ = bet;
    addPictures();
    addAmount();
    addBackButton();
    AudioEngine::playEffect("congratulation", 1.0f, false);
    return true;
}

void BonusResultLayer::addAmount() {
    engine::Node& window = *getWindow();
    const engine::Size size = window.getContentSize();
    engine::Label* youWin =
        NodeFactory::label(NodeFactory::text("YouWin"), 40.0f, SystemFontWeight::Semibold);
    youWin->setPosition(size.width / 2.0f, size.height - 150.0f);
    window.addChild(youWin);

    // The product is computed once and feeds both the large amount and the formula, so the two
    // read-outs agree: 120 chips at 0.25 show 30.00 and "120 x 0.25 = 30.00".
    const double coins = static_cast<double>(win_) * static_cast<double>(bet_);
    engine::Label* amount =
        NodeFactory::label(formatted("%0.2f", coins), 60.0f, SystemFontWeight::Semibold);
    amount->setName(kCoinsName);
    amount->setTextColor(kGold);
    engine::Sprite* coin = NodeFactory::sprite("common-coin-s.png");
    // Coin and amount are centred as one row with 12 points between them. A coin 48 wide and an
    // amount 140 wide make a row of 200; in a window 640 wide it starts at 220, with the coin's
    // centre at 244 and the amount's left edge at 280.
    const float rowWidth = coin->getContentSize().width + 12.0f + amount->getContentSize().width;
    const float rowLeft = (size.width - rowWidth) / 2.0f;
    coin->setPosition(rowLeft + coin->getContentSize().width / 2.0f, size.height - 240.0f);
    // Anchored at its left edge so that the amount grows to the right, away from the coin.
    amount->setAnchorPoint({0.0f, 0.5f});
    amount->setPosition(rowLeft + coin->getContentSize().width + 12.0f, size.height - 240.0f);
    window.addChild(coin);
    window.addChild(amount);

    engine::Label* formula = NodeFactory::label(
        formatted("%d x %0.2f = %0.2f", win_, static_cast<double>(bet_), coins), 32.0f);
    formula->setName(kFormulaName);
    formula->setPosition(size.width / 2.0f, size.height - 320.0f);
    window.addChild(formula);
    engine::Label* intro = NodeFactory::label(NodeFactory::text("BonusCountIntro"), 26.0f);
    intro->setTextColor(kGold);
    intro->setPosition(size.width / 2.0f, size.height - 370.0f);
    window.addChild(intro);
}

void BonusResultLayer::addPictures() {
    engine::Node& window = *getWindow();
    const engine::Size size = window.getContentSize();
    engine::Sprite* girl = NodeFactory::sprite("window-spin-girl1.png");
    girl->setAnchorPoint({0.0f, 0.0f});
    girl->setPosition(-60.0f, 0.0f);
    // The pictures reach past the window's edges, 60 points on the left and 40 on the right. Their
    // order of 2 puts them above the texts, below the particles at 3 and the button at 4.
    window.addChild(girl, 2);
    engine::Sprite* card = NodeFactory::sprite("window-card-pic1.png");
    card->setAnchorPoint({1.0f, 0.5f});
    card->setPosition(size.width + 40.0f, size.height / 2.0f);
    window.addChild(card, 2);
    // The particles are decoration: when the effect is not available the popup is built without
    // them.
    if (engine::ParticleSystem* particles = NodeFactory::particles("tour-particle-light.plist")) {
        particles->setPosition(size.width / 2.0f, size.height);
        window.addChild(particles, 3);
    }
}

void BonusResultLayer::addBackButton() {
    engine::Node& window = *getWindow();
    engine::PushButton* button = NodeFactory::button(kButtonSize);
    button->setName(kBackName);
    engine::Node* background =
        NodeFactory::nineSlice("common-btn-bluel.png", kButtonInsets, kButtonSize);
    background->setPosition(kButtonSize.width / 2.0f, kButtonSize.height / 2.0f);
    button->addChild(background);
    engine::Label* title =
        NodeFactory::label(NodeFactory::text("BackToGame"), 36.0f, SystemFontWeight::Semibold);
    title->setPosition(kButtonSize.width / 2.0f, kButtonSize.height / 2.0f);
    button->addChild(title);
    button->setPosition(window.getContentSize().width / 2.0f, kButtonY);
    button->addTargetWithActionForControlEvents(
        this,
        [this](engine::Control* sender, engine::Control::EventType event) {
            closeBtnTouchUpInside(sender, event);
        },
        engine::Control::EventType::TouchUpInside);
    window.addChild(button, 4);
}

void BonusResultLayer::closeBtnTouchUpInside(engine::Ref* sender,
                                             engine::Control::EventType event) {
    CommonUtils::playClickSound();
    // The bonus layer goes with this popup, its child.
    if (auto* bonus = dynamic_cast<BonusLayer*>(getParent())) {
        bonus->closeBtnTouchUpInside(sender, event);
        return;
    }
    // Reached only when the parent is not a BonusLayer; the popup then removes just itself.
    removeFromParent();
}

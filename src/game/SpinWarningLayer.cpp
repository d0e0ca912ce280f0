/*
 * Assembles a warning popup and turns each of its buttons into one way out. Both factories go
 * through `make`, and the flag they pass is what `addButtons` later reads to choose between a
 * single shop button and the retry and lobby pair. `init` has a fixed order: the figure goes in
 * first, because the width it leaves free is what the message and the buttons are centred in. The
 * retry and shop handlers take the popup off its parent themselves, while the lobby handler only
 * starts the route.
 */
#include "game/SpinWarningLayer.h"

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "game/GameScene.h"
#include "game/GameWidgets.h"
#include "game/LobbyRoute.h"
#include "rewards/ShopLayer.h"
#include "ui/CommonUtils.h"
#include "ui/ResourceNames.h"

namespace {

// The figure's lower left corner stands this far outside the window's left edge, so this part of
// its width takes no room from the text.
constexpr float kFigureOverhang = 30.0f;
constexpr float kFigureY = 2.0f;
constexpr float kMessageY = 300.0f;
constexpr float kMessageSize = 36.0f;
constexpr float kMessageMargin = 50.0f;
constexpr float kButtonsY = 95.0f;
constexpr float kButtonGap = 45.0f;
const engine::Size kPairButtonSize{200.0f, 60.0f};
const engine::Size kShopButtonSize{300.0f, 80.0f};
const engine::Rect kShopInsets{{29.0f, 39.0f}, {2.0f, 2.0f}};
constexpr float kPairTitleSize = 24.0f;
constexpr float kShopTitleSize = 36.0f;
constexpr engine::Color3B kRetryOutline{153, 25, 0};
constexpr engine::Color3B kLobbyOutline{0, 77, 153};
constexpr engine::Color3B kShopOutline{23, 115, 23};
constexpr float kOutlineWidth = 2.0f;

}  // namespace

SpinWarningLayer* SpinWarningLayer::create(const std::string& message) {
    return make(message, false);
}

SpinWarningLayer* SpinWarningLayer::createForLessCoins() {
    return make(GameWidgets::text("LessCoinBet"), true);
}

// Until `autorelease` is called nobody else holds the layer, so a failed `init` must delete it
// here. On success the caller gets an autoreleased layer and has to add it to a parent to keep it.
SpinWarningLayer* SpinWarningLayer::make(const std::string& text, bool forLessCoins) {
    auto* layer = new SpinWarningLayer(text, forLessCoins);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SpinWarningLayer::init() {
    if (!PopupLayer::init("", kHeight, false)) {
        return false;
    }
    setName(kName);
    getWindow()->setName("Window");
    const float areaWidth = addFigure();
    addMessage(areaWidth);
    addButtons(areaWidth);
    return true;
}

// Only the part of the figure inside the window is subtracted. In a window 800 wide, a figure 330
// wide covers 330 - 30 = 300, which leaves 500.
float SpinWarningLayer::addFigure() {
    engine::Node* window = getWindow();
    engine::Sprite* figure = GameWidgets::sprite(ResourceNames::kMessagePicture);
    figure->setAnchorPoint({0.0f, 0.0f});
    figure->setPosition(-kFigureOverhang, kFigureY);
    window->addChild(figure);
    return window->getContentSize().width - (figure->getContentSize().width - kFigureOverhang);
}

void SpinWarningLayer::addMessage(float areaWidth) {
    engine::Node* window = getWindow();
    engine::Label* label =
        GameWidgets::label(message, false, SystemFontWeight::Regular, kMessageSize);
    const float maxWidth = areaWidth - kMessageMargin;
    const float naturalWidth = label->getContentSize().width;
    // Text that fits keeps its natural width and so stays on its own lines; wider text is given
    // the limit as a fixed width. A label that measures 0 gives nothing to compare, so it is
    // limited as well. An area of 500 gives a limit of 450.
    if (naturalWidth > maxWidth || naturalWidth == 0.0f) {
        label->setDimensions(maxWidth, 0.0f);
    }
    label->setName(kMessageName);
    label->setPosition(window->getContentSize().width - areaWidth / 2, kMessageY);
    window->addChild(label);
}

void SpinWarningLayer::addButtons(float areaWidth) {
    engine::Node* window = getWindow();
    // The free area ends at the window's right edge, so its middle is half its width back from
    // there: 800 - 500 / 2 = 550.
    const float centreX = window->getContentSize().width - areaWidth / 2;
    // Returns the button it placed, so that each caller can attach its own handler to it.
    const auto add = [window](engine::PushButton* button, const char* name, float x) {
        button->setName(name);
        button->setPosition(x, kButtonsY);
        window->addChild(button);
        return button;
    };
    if (lessCoins) {
        engine::PushButton* shop =
            add(GameWidgets::button("common-btn-greenl.png", kShopInsets, kShopButtonSize,
                                    GameWidgets::outlined(GameWidgets::text("GetCoins"), false,
                                                          SystemFontWeight::Medium, kShopTitleSize,
                                                          kShopOutline, kOutlineWidth)),
                kPurchaseName, centreX);
        shop->addTargetWithActionForControlEvents(
            this,
            [this](engine::Control* sender, engine::Control::EventType event) {
                purchaseBtnTouchUpInside(sender, event);
            },
            engine::Control::EventType::TouchUpInside);
        // Leaving here keeps the retry and lobby buttons out of the less-coins popup.
        return;
    }
    // Half a button plus the gap: 45 + 100 = 145 to either side of the centre. The inner edges are
    // then 45 from the centre, so 90 separates the two buttons.
    const float offset = kButtonGap + kPairButtonSize.width / 2;
    engine::PushButton* retry =
        add(GameWidgets::button(
                "common-btn-reds.png", {}, kPairButtonSize,
                GameWidgets::outlined(GameWidgets::text("Retry"), false, SystemFontWeight::Medium,
                                      kPairTitleSize, kRetryOutline, kOutlineWidth)),
            kRetryName, centreX - offset);
    retry->addTargetWithActionForControlEvents(
        this,
        [this](engine::Control* sender, engine::Control::EventType event) {
            retryBtnTouchUpInside(sender, event);
        },
        engine::Control::EventType::TouchUpInside);
    engine::PushButton* lobby =
        add(GameWidgets::button(
                "common-btn-blues.png", {}, kPairButtonSize,
                GameWidgets::outlined(GameWidgets::text("GoLobby"), false, SystemFontWeight::Medium,
                                      kPairTitleSize, kLobbyOutline, kOutlineWidth)),
            kGiveUpName, centreX + offset);
    lobby->addTargetWithActionForControlEvents(
        this,
        [this](engine::Control* sender, engine::Control::EventType event) {
            giveupBtnTouchUpInside(sender, event);
        },
        engine::Control::EventType::TouchUpInside);
}

void SpinWarningLayer::retryBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    CommonUtils::playClickSound();
    // The parent must be read while the popup is still attached. After the removal only this local
    // is used, since the popup may already be destroyed. Under a parent that is no `GameScene` the
    // cast gives null and the popup just closes.
    auto* scene = dynamic_cast<GameScene*>(getParent());
    // Removed first: the retry may open a new warning on the same scene.
    removeFromParent();
    if (scene != nullptr) {
        scene->retryAfterWarning();
    }
}

void SpinWarningLayer::giveupBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    CommonUtils::playClickSound();
    LobbyRoute::open();
}

void SpinWarningLayer::purchaseBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    CommonUtils::playClickSound();
    // Taken before the removal, which detaches the popup from the node that has to receive the
    // shop. Without a parent no shop is created.
    engine::Node* parent = getParent();
    if (parent != nullptr) {
        parent->addChild(ShopLayer::create());
    }
    removeFromParent();
}

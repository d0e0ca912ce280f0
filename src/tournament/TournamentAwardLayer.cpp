/*
 * Shows the popup for a tournament prize: a heading, one row for the place, one for the amount,
 * and a share button. `install` registers it with `ConnectionKeeper`, which then supplies the
 * scene, prize and place. The rows are built first with only their heights and then moved sideways
 * together, because their common x depends on the widths of both. Prize and place are kept in the
 * layer, since the share message is composed only when the button is tapped.
 */
#include "tournament/TournamentAwardLayer.h"

#include <algorithm>
#include <string>

#include "device/AudioEngine.h"
#include "device/LocalLanguage.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "net/ConnectionKeeper.h"
#include "tournament/TournamentAwardText.h"
#include "ui/CommonUtils.h"

namespace {

constexpr engine::Color3B kGold{255, 215, 0};
constexpr engine::Color3B kShareOutline{0, 77, 153};
constexpr engine::Rect kShareInsets{29.0f, 39.0f, 2.0f, 2.0f};
constexpr engine::Size kShareSize{300.0f, 80.0f};
constexpr float kPlaceY = 370.0f;
constexpr float kPrizeY = 250.0f;
// Above the scene's own layers, below the message box.
constexpr int kZOrder = 1000;

std::string font(SystemFontWeight weight) {
    return CommonUtils::getSystemFont(false, weight);
}

std::string localized(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

// A missing node counts as zero width, so the layout needs no special case for it.
float widthOf(const engine::Node* node) {
    return node != nullptr ? node->getContentSize().width : 0.0f;
}

}  // namespace

// Until this has run, `ConnectionKeeper` has no presenter from here. If the layer cannot be
// created, nothing is added to the scene. The prize arrives as a double and is widened to long
// double.
void TournamentAwardLayer::install() {
    ConnectionKeeper::setTournamentAwardPresenter(
        [](engine::Scene& scene, double prize, int place) {
            if (TournamentAwardLayer* layer = create(prize, place)) {
                scene.addChild(layer, kZOrder);
            }
        });
}

TournamentAwardLayer* TournamentAwardLayer::create(long double prize, int place) {
    return engine::createAutoreleased<TournamentAwardLayer>(prize, place);
}

bool TournamentAwardLayer::init(long double prize, int place) {
    const char* title = LocalLanguage::isChinese() ? "window-con-cn.png" : "window-con-en.png";
    // The base class has to succeed first: everything below is placed in the window that
    // `getWindow` returns.
    if (!PopupLayer::init(title, kHeight, true)) {
        return false;
    }
    prize_ = prize;
    place_ = place;
    engine::Node& window = *getWindow();
    const engine::Size& size = window.getContentSize();
    // Added before the texts, so at equal z-order the heading and rows are drawn over the figure.
    // Its offset of -30 lets it stick out of the window's left edge.
    if (engine::Sprite* girl = engine::Sprite::createWithSpriteFrameName("window-spin-girl1.png")) {
        girl->setAnchorPoint({0.0f, 0.0f});
        girl->setPosition(-30.0f, 0.0f);
        window.addChild(girl);
    }
    engine::Label* heading = engine::Label::createWithSystemFont(
        localized("TournamentAwardTitle"), font(SystemFontWeight::Medium), 36.0f);
    heading->setTextColor(engine::Color4B(kGold, 255));
    heading->setPosition(size.width / 2.0f, 500.0f);
    window.addChild(heading);
    const Row placeRow = addRow("TournamentAwardRank", "window-tour-cup.png", std::to_string(place),
                                kPlaceY, kPlaceLabelName, kPlaceName);
    const Row prizeRow =
        addRow("TournamentAwardPrize", "common-coin-s.png", TournamentAwardText::prizeText(prize),
               kPrizeY, kPrizeLabelName, kPrizeName);
    // Needs both finished rows, since until now their nodes have no x position.
    alignRows(placeRow, prizeRow);
    addDecoration();
    addShareButton();
    return true;
}

// The label is anchored at its right edge and the value at its left, so texts of any length grow
// away from the picture between them. Only the height is set here; `alignRows` sets the rest. The
// picture may be null, and the row then keeps its gap.
TournamentAwardLayer::Row TournamentAwardLayer::addRow(const char* titleKey, const char* picture,
                                                       const std::string& value, float y,
                                                       const char* labelName,
                                                       const char* valueName) {
    engine::Node& window = *getWindow();
    Row row{engine::Label::createWithSystemFont(localized(titleKey), font(SystemFontWeight::Medium),
                                                40.0f),
            engine::Sprite::createWithSpriteFrameName(picture),
            engine::Label::createWithSystemFont(value, font(SystemFontWeight::Semibold), 60.0f)};
    row.label->setName(labelName);
    row.label->setAnchorPoint({1.0f, 0.5f});
    row.label->setPositionY(y);
    window.addChild(row.label);
    if (row.picture != nullptr) {
        row.picture->setPositionY(y);
        window.addChild(row.picture);
    }
    row.value->setName(valueName);
    row.value->setTextColor(engine::Color4B(kGold, 255));
    row.value->setAnchorPoint({0.0f, 0.5f});
    row.value->setPositionY(y);
    window.addChild(row.value);
    return row;
}

void TournamentAwardLayer::alignRows(const Row& place, const Row& prize) {
    const auto rowWidth = [](const Row& row) { return widthOf(row.label) + widthOf(row.value); };
    // The row with the wider texts decides for both, and the place row wins a tie. With label and
    // value widths of 200 + 40 for the place and 180 + 220 for the prize, 240 is less than 400, so
    // the prize row sets the x. Picture widths are not counted.
    const Row& wider = rowWidth(place) >= rowWidth(prize) ? place : prize;
    const float x = TournamentAwardText::labelRight(getWindow()->getContentSize().width,
                                                    widthOf(wider.label), widthOf(wider.value));
    for (const Row* row : {&place, &prize}) {
        row->label->setPositionX(x);
        // Measured from the labels' common right edge, the picture is one gap away and the value
        // two, so both rows line up in columns.
        const float pictureX = x + TournamentAwardText::kPictureGap;
        if (row->picture != nullptr) {
            row->picture->setPositionX(pictureX);
        }
        row->value->setPositionX(pictureX + TournamentAwardText::kPictureGap);
    }
}

void TournamentAwardLayer::addDecoration() {
    engine::Node& window = *getWindow();
    const engine::Size& size = window.getContentSize();
    if (engine::Sprite* card = engine::Sprite::createWithSpriteFrameName("window-card-pic1.png")) {
        card->setPosition(size.width - 9.0f, size.height / 2.0f);
        window.addChild(card);
    }
    if (engine::ParticleSystem* light =
            engine::ParticleSystem::create("tour-particle-light.plist")) {
        // The effect removes itself from the window once it has finished, so no pointer to it is
        // kept.
        light->setAutoRemoveOnFinish(true);
        light->setPosition(size.width / 2.0f, size.height + 20.0f);
        window.addChild(light);
    }
    // Played while the layer is being built, not in `onEnter`, so it sounds once per popup even if
    // the layer enters the stage again.
    AudioEngine::playEffect("congratulation", 1.0f, false);
}

void TournamentAwardLayer::addShareButton() {
    engine::Node& window = *getWindow();
    engine::Label* title = engine::Label::createWithSystemFont(
        localized("Share"), font(SystemFontWeight::Regular), 36.0f);
    title->enableOutline(engine::Color4B(kShareOutline, 255), 2.0f);
    engine::PushButton* button = engine::PushButton::create(
        title,
        engine::NineSliceSprite::createWithSpriteFrameName("common-btn-bluel.png", kShareInsets));
    button->setName(kShareName);
    button->setPreferredSize(kShareSize);
    button->setPosition(window.getContentSize().width / 2.0f, 95.0f);
    // The handler captures the bare `this`. The button sits in this layer's window, so it is
    // tapped only while the layer is there.
    button->addTargetWithActionForControlEvents(
        this,
        [this](engine::Control* sender, engine::Control::EventType event) {
            shareBtnTouchUpInside(sender, event);
        },
        engine::Control::EventType::TouchUpInside);
    window.addChild(button);
}

// The hold is raised after the base class has entered and released before it exits, so the two
// calls stay paired each time the popup comes and goes.
void TournamentAwardLayer::onEnter() {
    PopupLayer::onEnter();
    hold_.raise();
}

void TournamentAwardLayer::onExit() {
    hold_.release();
    PopupLayer::onExit();
}

void TournamentAwardLayer::shareBtnTouchUpInside(engine::Ref* sender,
                                                 engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    // A zero vector converted relative to the anchor gives the button's anchor point in world
    // coordinates, which `share` takes as its position.
    const engine::Vec2 position = static_cast<engine::Node*>(sender)->convertToWorldSpaceAR({});
    CommonUtils::share(position,
                       TournamentAwardText::shareMessage(std::to_string(place_),
                                                         TournamentAwardText::twoDecimals(prize_)),
                       "", nullptr, false);
}

/*
 * Turns touches into a press highlight and one stored action. Initialisation fills the layer,
 * stores the action, adds the label and registers the touch listener. A touch claimed at its start
 * shows the highlight; its end or cancellation takes the highlight away, and only an end inside
 * the row runs the action. The highlight is found by name among the children, so no pointer to it
 * is kept.
 */
#include "account/SettingRow.h"

#include "account/AccountWidgets.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/text/Label.h"
#include "ui/CommonUtils.h"

namespace {

constexpr engine::Color4B kShade{20, 20, 20, 255};
constexpr engine::Color4B kClear{0, 0, 0, 0};
constexpr engine::Color4B kLabelColour{255, 255, 255, 255};
constexpr engine::Rect kHighlightInsets{2.0f, 32.0f, 1.0f, 1.0f};
// The highlight reaches this far above and below the row together.
constexpr float kHighlightOverhang = 26.0f;

}  // namespace

SettingRow* SettingRow::create(int index, const engine::Size& size, bool shaded,
                               std::function<void()> action) {
    return engine::createAutoreleased<SettingRow>(index, size, shaded, std::move(action));
}

bool SettingRow::init(int index, const engine::Size& size, bool shaded,
                      std::function<void()> action) {
    if (!engine::LayerColor::init(shaded ? kShade : kClear, size.width, size.height)) {
        return false;
    }
    action_ = std::move(action);
    setName(nameOf(index));
    addLabel(index);
    listenToTouches();
    return true;
}

std::string SettingRow::nameOf(int index) {
    return "Row_" + std::to_string(index);
}

void SettingRow::addLabel(int index) {
    engine::Label* label = AccountWidgets::label(
        AccountWidgets::text("SettingItem_" + std::to_string(index)), kLabelSize, kLabelColour);
    label->setAnchorPoint({0.0f, 0.5f});
    label->setPosition(kLabelLeft, getContentSize().height / 2.0f);
    label->setName("Label");
    addChild(label);
}

void SettingRow::listenToTouches() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A touch the row claims goes no further to listeners behind it, while one refused below stays
    // free for them.
    listener->setSwallowTouches(true);
    listener->setOnTouchBegan([this](engine::Touch& touch, engine::EventTouch&) {
        if (!contains(touch)) {
            return false;
        }
        showHighlight();
        return true;
    });
    listener->setOnTouchCancelled(
        [this](engine::Touch&, engine::EventTouch&) { removeHighlight(); });
    listener->setOnTouchEnded([this](engine::Touch& touch, engine::EventTouch&) {
        // Comes first because it still needs the row, which may be gone after the action.
        removeHighlight();
        if (contains(touch)) {
            CommonUtils::playClickSound();
            // A copy: the action may remove the row, and its action with it.
            const std::function<void()> action = action_;
            if (action) {
                action();
            }
        }
    });
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

bool SettingRow::contains(const engine::Touch& touch) const {
    const engine::Vec2 local = convertToNodeSpace(touch.getLocation());
    const engine::Size& size = getContentSize();
    // The borders count as inside, so a touch exactly between two rows fits both, and the one
    // asked first claims it.
    return local.x >= 0.0f && local.y >= 0.0f && local.x <= size.width && local.y <= size.height;
}

void SettingRow::showHighlight() {
    // One highlight serves the whole row, even with a second finger on it.
    if (getChildByName(kHighlightName) != nullptr) {
        return;
    }
    engine::NineSliceSprite* highlight =
        engine::NineSliceSprite::createWithSpriteFrameName(kHighlightFrame, kHighlightInsets);
    if (highlight == nullptr) {
        return;
    }
    const engine::Size& size = getContentSize();
    // A row 67 high gets a highlight 93 high; centred, it reaches 13 beyond each edge.
    highlight->setPreferredSize({size.width, size.height + kHighlightOverhang});
    highlight->setPosition(size.width / 2.0f, size.height / 2.0f);
    highlight->setName(kHighlightName);
    // Lifts it above the neighbouring rows, which could otherwise cover the overhang.
    highlight->setGlobalZOrder(1.0f);
    addChild(highlight);
}

void SettingRow::removeHighlight() {
    // Nothing is found when the highlight's frame could not be made.
    if (engine::Node* highlight = getChildByName(kHighlightName)) {
        highlight->removeFromParentAndCleanup(true);
    }
}

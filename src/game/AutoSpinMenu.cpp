/*
 * Builds a pop-up column of tappable entries and hands the chosen spin count to the caller's
 * callback. Creation sizes the node, lays the panel, adds one button per index with separators
 * between them, and registers a touch listener last. A tapped entry and a touch outside both
 * remove the node from its parent, but only the entry calls the callback.
 */
#include "game/AutoSpinMenu.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "game/GameWidgets.h"
#include "game/SpinStateMachine.h"
#include "ui/CommonUtils.h"

namespace {

const engine::Rect kPanelInsets{{129.0f, 15.0f}, {1.0f, 1.0f}};
const engine::Size kEntrySize{211.0f, 72.0f};
// Centre of entry 0: half an entry's height (36) plus a margin of 21, so 57. Entry 4 is then
// centred at 57 + 4 * 72 = 345 and ends at 381, inside the menu's 393.
constexpr float kFirstEntryY = 36.0f + 21.0f;
constexpr int kFirstCount = 25;

}  // namespace

// A failed init deletes the half-built menu and returns null. On success the menu is autoreleased,
// so the caller adds it to a parent to keep it and does not delete it.
AutoSpinMenu* AutoSpinMenu::create(Choice choose) {
    auto* menu = new AutoSpinMenu(std::move(choose));
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

int AutoSpinMenu::countOf(int index) {
    // The shift doubles the count: index 0 gives 25 and index 3 gives 25 << 3 = 200. The last
    // index is taken out first, as it would otherwise yield 400. The index is not checked, and a
    // negative one must not reach the shift.
    return index == kEntries - 1 ? SpinStateMachine::kUntilBonus : kFirstCount << index;
}

std::string AutoSpinMenu::entryName(int index) {
    return index == kEntries - 1 ? "AutoUntilBonus" : "Auto" + std::to_string(countOf(index));
}

bool AutoSpinMenu::init() {
    if (!Node::init()) {
        return false;
    }
    setName(kName);
    setContentSize({kWidth, kHeight});
    setAnchorPoint({0.5f, 0.0f});
    // A missing panel only costs the background: the entries and the touch test do not depend on
    // it.
    if (engine::NineSliceSprite* panel =
            GameWidgets::nineSlice("game-auto-bg.png", kPanelInsets, {kWidth, kHeight})) {
        panel->setPosition(kWidth / 2, kHeight / 2);
        addChild(panel);
    }
    for (int index = 0; index < kEntries; ++index) {
        addEntry(index);
    }
    closeOnTouchOutside();
    return true;
}

void AutoSpinMenu::addEntry(int index) {
    const int count = countOf(index);
    // The until-bonus count is a marker and not a number to show, so its entry takes a worded
    // title.
    const std::string title = count == SpinStateMachine::kUntilBonus
                                  ? GameWidgets::text("UntilBonus")
                                  : std::to_string(count);
    engine::Label* label =
        GameWidgets::outlined(title, false, SystemFontWeight::Medium, 36.0f, {0, 0, 0}, 2.0f);
    engine::PushButton* entry = engine::PushButton::create(label, nullptr);
    entry->setPreferredSize(kEntrySize);
    entry->setZoomOnTouchDown(false);
    entry->setName(entryName(index));
    const float y = kFirstEntryY + kEntrySize.height * static_cast<float>(index);
    entry->setPosition(kWidth / 2, y);
    entry->setTag(count);
    addChild(entry, 1);
    // A line lies on the border between two entries, the first at 57 + 36 = 93, so the last entry
    // has none after it. Its order of 2 draws it over the buttons at 1.
    if (index < kEntries - 1) {
        engine::Sprite* line = GameWidgets::sprite("game-auto-line.png");
        line->setPosition(kWidth / 2, y + kEntrySize.height / 2);
        addChild(line, 2);
    }
    entry->addTargetWithActionForControlEvents(
        this,
        [this, count](engine::Control*, engine::Control::EventType) {
            CommonUtils::playClickSound();
            // Kept alive past the removal, which frees the handler's closure.
            const Choice choose = choose_;
            // The count is a capture too, so it is copied before the removal. Afterwards neither a
            // capture nor a member may be used, only these two locals.
            const int chosen = count;
            removeFromParent();
            if (choose) {
                choose(chosen);
            }
        },
        engine::Control::EventType::TouchUpInside);
}

// Returning true claims the touch, and swallowing then keeps it from the listeners behind the
// menu. A touch outside is not claimed, so it closes the menu and still reaches what lies behind.
void AutoSpinMenu::closeOnTouchOutside() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->setOnTouchBegan([this](engine::Touch& touch, engine::EventTouch&) {
        // In node space the menu's own rectangle starts at the origin, wherever the menu is placed
        // and whatever its anchor.
        const engine::Vec2 local = convertToNodeSpace(touch.getLocation());
        if (engine::Rect{{0.0f, 0.0f}, getContentSize()}.containsPoint(local)) {
            return true;
        }
        removeFromParent();
        return false;
    });
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

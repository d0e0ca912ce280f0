/*
 * Draws a button from one Look per state and turns touches into control events. The setters store
 * a part in its Look, swap it among the children through replacePart and call needsLayout, which
 * sizes the button and shows one background and one title, borrowing from the normal state where
 * needed. A press lives in pushed_ from onTouchBegan until endPress or onExit clears it, while the
 * highlight records whether the finger is inside.
 */
#include "engine/ui/PushButton.h"

#include <algorithm>

#include "engine/actions/ScaleTo.h"

namespace engine {
namespace {

// Negative, so the background draws beneath children added at the default order of 0; the title's
// 1 puts it above them.
constexpr int kBackgroundZOrder = -1;
constexpr int kTitleZOrder = 1;

}  // namespace

PushButton* PushButton::create() {
    return createAutoreleased<PushButton>();
}

PushButton* PushButton::create(const std::string& title, const std::string& fontName,
                               float fontSize) {
    Label* label = Label::createWithSystemFont(title, fontName, fontSize);
    // No label means no button: the caller gets null.
    return label ? create(label, nullptr) : nullptr;
}

PushButton* PushButton::create(Label* title, NineSliceSprite* background) {
    return createAutoreleased<PushButton>(title, background);
}

bool PushButton::init() {
    if (!Control::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool PushButton::init(Label* title, NineSliceSprite* background) {
    if (!init()) {
        return false;
    }
    if (title) {
        // Titles that setTitleForState makes later for other states take over this label's font.
        titleFontName_ = title->getSystemFontName();
        titleFontSize_ = title->getSystemFontSize();
        setTitleLabelForState(title, State::Normal);
    }
    if (background) {
        setBackgroundSpriteForState(background, State::Normal);
    }
    return true;
}

void PushButton::setBackgroundSpriteForState(NineSliceSprite* background, State state) {
    Look& look = lookFor(state);
    // Holds the old sprite, since the next line may drop the last other reference before
    // replacePart has compared and removed it.
    const RefPtr<NineSliceSprite> old = look.background;
    look.background = background;
    // Runs after the Look is updated: isPartInUse searches the looks, and would still find the old
    // sprite in this slot otherwise.
    replacePart(old.get(), background, kBackgroundZOrder);
    needsLayout();
}

void PushButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, State state) {
    setBackgroundSpriteForState(
        frame ? NineSliceSprite::createWithSpriteFrame(frame, capInsets_) : nullptr, state);
}

NineSliceSprite* PushButton::getBackgroundSpriteForState(State state) const {
    return lookFor(state).background.get();
}

NineSliceSprite* PushButton::getBackgroundSprite() const {
    return shownBackground(getState());
}

void PushButton::setCapInsets(const Rect& capInsets) {
    // Kept as well as applied, because setBackgroundSpriteFrameForState gives it to sprites made
    // later.
    capInsets_ = capInsets;
    for (const Look& look : looks_) {
        if (look.background) {
            look.background->setCapInsets(capInsets);
        }
    }
    needsLayout();
}

void PushButton::setTitleLabelForState(Label* title, State state) {
    Look& look = lookFor(state);
    const RefPtr<Label> old = look.title;
    look.title = title;
    replacePart(old.get(), title, kTitleZOrder);
    needsLayout();
}

Label* PushButton::getTitleLabelForState(State state) const {
    return lookFor(state).title.get();
}

void PushButton::setTitleForState(const std::string& title, State state) {
    // Looks at the state's own label, not the normal one it may be borrowing; otherwise setting a
    // highlighted title would rewrite the normal title.
    if (Label* label = lookFor(state).title.get()) {
        label->setString(title);
        needsLayout();
        return;
    }
    setTitleLabelForState(Label::createWithSystemFont(title, titleFontName_, titleFontSize_),
                          state);
}

std::string PushButton::getTitleForState(State state) const {
    // Falls back to the normal title, unlike getTitleLabelForState, which returns null for a state
    // without its own.
    const Label* title = shownTitle(state);
    return title ? title->getString() : std::string();
}

void PushButton::setTitleColorForState(const Color3B& color, State state) {
    Look& look = lookFor(state);
    look.titleColor = color;
    // Tells a colour set to white from one never set; only the latter falls back to the normal
    // state's colour.
    look.hasTitleColor = true;
    needsLayout();
}

Color3B PushButton::getTitleColorForState(State state) const {
    const Look& look = lookFor(state);
    return look.hasTitleColor ? look.titleColor : lookFor(State::Normal).titleColor;
}

// Affects labels made from now on; existing ones keep their font.
void PushButton::setTitleFont(const std::string& fontName, float fontSize) {
    titleFontName_ = fontName;
    titleFontSize_ = fontSize;
}

Label* PushButton::getTitleLabel() const {
    return shownTitle(getState());
}

void PushButton::setPreferredSize(const Size& size) {
    preferredSize_ = size;
    needsLayout();
}

NineSliceSprite* PushButton::shownBackground(State state) const {
    NineSliceSprite* own = lookFor(state).background.get();
    return own ? own : lookFor(State::Normal).background.get();
}

Label* PushButton::shownTitle(State state) const {
    Label* own = lookFor(state).title.get();
    return own ? own : lookFor(State::Normal).title.get();
}

bool PushButton::isPartInUse(const Node* part) const {
    return std::any_of(looks_.begin(), looks_.end(), [part](const Look& look) {
        return look.background.get() == part || look.title.get() == part;
    });
}

// One node may serve several states but is a child once. If a sprite is both the normal and the
// highlighted background, replacing the normal one leaves it in place, and the parent check keeps
// a shared node from being added twice.
void PushButton::replacePart(Node* old, Node* part, int zOrder) {
    if (old && old != part && !isPartInUse(old)) {
        removeChild(old, true);
    }
    if (part && part->getParent() != this) {
        part->setAnchorPoint({0.5f, 0.5f});
        addChild(part, zOrder);
    }
}

std::optional<Size> PushButton::fittedSize() const {
    // One positive dimension is enough for the preferred size to be used as it stands, both values
    // included.
    if (preferredSize_.width > 0.0f || preferredSize_.height > 0.0f) {
        return preferredSize_;
    }
    // Measures the normal background whatever the state, so a highlighted picture of another size
    // does not resize the button. The title measured is the one shown.
    const NineSliceSprite* background = lookFor(State::Normal).background.get();
    const Label* title = shownTitle(getState());
    if (!background && !title) {
        return std::nullopt;
    }
    Size size;
    if (background && background->getSpriteFrame()) {
        size = background->getSpriteFrame()->getOriginalSize();
    }
    if (title) {
        const Size& text = title->getContentSize();
        // With a 100 x 40 picture and a 90 x 30 title, width is max(100, 90 + 24) = 114 and height
        // max(40, 30 + 4) = 40.
        size.width = std::max(size.width, text.width + 2.0f * kTitleMarginX);
        size.height = std::max(size.height, text.height + 2.0f * kTitleMarginY);
    }
    return size;
}

void PushButton::needsLayout() {
    const State state = getState();
    // The size is settled first, because the parts below are stretched and centred by it.
    if (const std::optional<Size> fitted = fittedSize()) {
        setContentSize(*fitted);
    }
    const Size& size = getContentSize();
    const Vec2 centre{size.width * 0.5f, size.height * 0.5f};
    NineSliceSprite* background = shownBackground(state);
    Label* title = shownTitle(state);
    for (const Look& look : looks_) {
        if (look.background) {
            // Compares nodes, not states, so a sprite shared by two looks gets the same answer on
            // both passes.
            look.background->setVisible(look.background == background);
            look.background->setPreferredSize(size);
            look.background->setPosition(centre);
        }
        if (look.title) {
            look.title->setVisible(look.title == title);
            look.title->setPosition(centre);
        }
    }
    if (title) {
        // Tinted at each layout, since a normal title lent to another state must take that state's
        // colour.
        title->setColor(getTitleColorForState(state));
    }
}

void PushButton::setHighlighted(bool highlighted) {
    // Read before Control::setHighlighted updates the flag, so a repeated call does not restart
    // the zoom.
    const bool changed = highlighted != isHighlighted();
    Control::setHighlighted(highlighted);
    if (!changed || !zoomOnTouchDown_) {
        return;
    }
    // A release within kZoomSeconds finds the zoom-in still running; both actions would pull at
    // the scale.
    stopActionByTag(kZoomActionTag);
    ScaleTo* zoom = ScaleTo::create(kZoomSeconds, highlighted ? kZoomScale : 1.0f);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

bool PushButton::onTouchBegan(Touch& touch, EventTouch& /*event*/) {
    if (!canBeginTouch(touch)) {
        return false;
    }
    pushed_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TouchDown);
    return true;
}

void PushButton::onTouchMoved(Touch& touch, EventTouch& /*event*/) {
    if (!continuePress()) {
        return;
    }
    const bool inside = isTouchInside(touch);
    // The highlight still holds the previous position's answer, so read it before it is
    // overwritten. A finger leaving, staying out and coming back gives DragExit, DragOutside,
    // DragEnter.
    const bool wasInside = isHighlighted();
    setHighlighted(inside);
    if (inside) {
        sendActionsForControlEvents(wasInside ? EventType::DragInside : EventType::DragEnter);
    } else {
        sendActionsForControlEvents(wasInside ? EventType::DragExit : EventType::DragOutside);
    }
}

void PushButton::onTouchEnded(Touch& touch, EventTouch& /*event*/) {
    if (!continuePress()) {
        return;
    }
    endPress(isTouchInside(touch) ? EventType::TouchUpInside : EventType::TouchUpOutside);
}

void PushButton::onTouchCancelled(Touch& /*touch*/, EventTouch& /*event*/) {
    // A press already ended by continuePress has sent its cancel; this keeps it from being sent
    // twice.
    if (pushed_) {
        endPress(EventType::TouchCancel);
    }
}

void PushButton::onExit() {
    // Cleared directly rather than through endPress, which would send an event.
    pushed_ = false;
    setHighlighted(false);
    Control::onExit();
}

// Called at the start of each move and end. After a cancel pushed_ is false, so the rest of that
// touch is ignored.
bool PushButton::continuePress() {
    if (pushed_ && !canContinueTouch()) {
        endPress(EventType::TouchCancel);
    }
    return pushed_;
}

void PushButton::endPress(EventType event) {
    // The press is over before the event goes out, so a handler asking isPushed() or
    // isHighlighted() sees the button released.
    pushed_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(event);
}

}  // namespace engine

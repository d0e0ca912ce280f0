/*
 * Keeps one line of committed text and lets the player edit it through the current View's text
 * input. While a box is open, handleInput receives what is typed, filters it, updates text_ or
 * composition_ and tells the delegate when the text changed. refreshDisplay joins both strings
 * into the label, then layOut places label, placeholder and caret inside the clipper. The shared
 * focusedBox gives the keyboard to one box at a time, so opening a box first closes the one before
 * it. finishEditing undoes what openKeyboard set up, whichever way editing ends.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/app/View.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Names the blink timer, so that finishEditing can unschedule the one openKeyboard started.
const std::string kCaretBlinkKey = "EditBoxCaret";
const std::string kDefaultFont = "PingFangSC-Regular";
constexpr float kDefaultFontSize = 24.0f;
constexpr Color4B kDefaultPlaceholderColor{170, 170, 170, 255};
// Asked before the nodes' listeners, so a touch elsewhere ends editing before it acts.
constexpr int kOutsideTouchPriority = -1;

// The box that has the keyboard.
EditBox* focusedBox = nullptr;

EventDispatcher& eventDispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// Counts decoded characters, not bytes: the three bytes of kPasswordDot count as one. The loop
// ends because decodeUtf8 moves `position` on.
std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t position = 0; position < text.size(); ++count) {
        decodeUtf8(text, position);
    }
    return count;
}

// The first `count` characters of `text`.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t position = 0;
    // `position` stops where a character ends, so the cut falls between characters. A text with
    // fewer than `count` characters comes back whole.
    for (std::size_t taken = 0; taken < count && position < text.size(); ++taken) {
        decodeUtf8(text, position);
    }
    return text.substr(0, position);
}

// Takes the ASCII digits alone; full-width digits are refused by the modes built on this.
bool isDigit(char32_t character) {
    return character >= U'0' && character <= U'9';
}

// Judges one character without looking at its neighbours, so it checks no format: an e-mail
// address merely has its spaces dropped.
bool modeTakes(EditBox::InputMode mode, char32_t character) {
    switch (mode) {
        case EditBox::InputMode::Numeric:
            return isDigit(character);
        case EditBox::InputMode::Decimal:
            return isDigit(character) || character == U'.';
        case EditBox::InputMode::PhoneNumber:
            return isDigit(character) ||
                   std::u32string_view(U"+-() *#").find(character) != std::u32string_view::npos;
        case EditBox::InputMode::EmailAddress:
        case EditBox::InputMode::Url:
            return character != U' ';
        case EditBox::InputMode::Any:
        case EditBox::InputMode::SingleLine:
            break;
    }
    return true;
}

bool isControl(char32_t character) {
    return character < U' ' || character == 0x7f;
}

}  // namespace

EditBox* EditBox::create(const Size& size, NineSliceSprite* background) {
    return createAutoreleased<EditBox>(size, background);
}

bool EditBox::init(const Size& size, NineSliceSprite* background) {
    if (!Control::init()) {
        return false;
    }
    label_ = Label::createWithSystemFont("", kDefaultFont, kDefaultFontSize);
    placeholder_ = Label::createWithSystemFont("", kDefaultFont, kDefaultFontSize);
    caret_ = LayerColor::create(Color4B{255, 255, 255, 255}, 2.0f, kDefaultFontSize);
    if (!label_ || !placeholder_ || !caret_) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    background_ = background;
    if (background_) {
        background_->setAnchorPoint({0.5f, 0.5f});
        addChild(background_.get(), -1);
    }
    clipper_ = ClippingRectangleNode::create();
    addChild(clipper_.get());
    // The left-middle anchor lets layOut place both labels by their left edge on the box's centre
    // line. Being children of the clipper, they are cut off at the box's border.
    for (Label* label : {label_.get(), placeholder_.get()}) {
        label->setAnchorPoint({0.0f, 0.5f});
        clipper_->addChild(label);
    }
    placeholder_->setTextColor(kDefaultPlaceholderColor);
    caret_->setVisible(false);
    clipper_->addChild(caret_.get());
    // Comes last because it runs layOut, which needs the labels, the caret and the clipper.
    setContentSize(size);
    return true;
}

EditBox::~EditBox() {
    // The View's handler holds a plain pointer to this box, so it has to go with the box. The
    // delegate is not told.
    if (focusedBox == this) {
        focusedBox = nullptr;
        if (View::hasCurrent()) {
            View::current().stopTextInput();
            View::current().setTextInputHandler(nullptr);
        }
    }
    // Checks for a living Director first, since eventDispatcher() goes through getInstance().
    if (outsideListener_ && Director::getExistingInstance()) {
        eventDispatcher().removeEventListener(outsideListener_.get());
    }
}

// Cuts to the maximum length but skips the input mode and flags, and does not call the delegate:
// those apply to typed text.
void EditBox::setText(const std::string& text) {
    text_ = maxLength_ > 0 ? firstCharacters(text, static_cast<std::size_t>(maxLength_)) : text;
    refreshDisplay();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_->setString(text);
    refreshDisplay();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    label_->setSystemFontName(fontName);
    label_->setSystemFontSize(fontSize);
    // The text is unchanged, but its width and the caret's height depend on the font.
    layOut();
}

void EditBox::setFontColor(const Color4B& color) {
    label_->setTextColor(color);
    caret_->setColor(color.rgb());
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    placeholder_->setSystemFontName(fontName);
    placeholder_->setSystemFontSize(fontSize);
    layOut();
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    placeholder_->setTextColor(color);
}

void EditBox::setMaxLength(int length) {
    // Text already longer than the new limit stays as it is; the limit acts at the next setText or
    // typed input.
    maxLength_ = length;
}

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    refreshDisplay();
}

void EditBox::setContentSize(const Size& size) {
    Control::setContentSize(size);
    layOut();
}

bool EditBox::onTouchBegan(Touch& touch, EventTouch& /*event*/) {
    return canBeginTouch(touch);
}

void EditBox::onTouchEnded(Touch& touch, EventTouch& /*event*/) {
    // Opens on release, and only if the finger is still on the box, so sliding off it does not
    // begin editing.
    if (canContinueTouch() && isTouchInside(touch)) {
        openKeyboard();
    }
}

void EditBox::openKeyboard() {
    if (editing_ || !isEnabled()) {
        return;
    }
    // Closing the other box calls its delegate, whose code could release this one; the reference
    // keeps it alive until the method returns.
    const RefPtr<EditBox> keepAlive = this;
    if (focusedBox) {
        focusedBox->closeKeyboard();
    }
    editing_ = true;
    focusedBox = this;
    if (View::hasCurrent()) {
        View::current().setTextInputHandler([this](const TextInput& input) { handleInput(input); });
        View::current().startTextInput();
    }
    watchOutsideTouches();
    // Starts visible, then flips every kCaretBlinkSeconds: half a second on, half a second off.
    showCaret(true);
    schedule([this](float /*dt*/) { caret_->setVisible(!caret_->isVisible()); }, kCaretBlinkSeconds,
             kCaretBlinkKey);
    refreshDisplay();
    if (delegate_) {
        delegate_->editBoxEditingDidBegin(this);
    }
}

void EditBox::closeKeyboard() {
    finishEditing(true);
}

void EditBox::onExit() {
    finishEditing(false);
    Control::onExit();
}

// Clears editing_ before anything else, so a nested call returns at once, and calls the delegate
// last, when keyboard, listener and caret are already released. A delegate may therefore open a
// box again from its callback.
void EditBox::finishEditing(bool notify) {
    if (!editing_) {
        return;
    }
    const RefPtr<EditBox> keepAlive = this;
    editing_ = false;
    composition_.clear();
    if (focusedBox == this) {
        focusedBox = nullptr;
        if (View::hasCurrent()) {
            View::current().stopTextInput();
            View::current().setTextInputHandler(nullptr);
        }
    }
    eventDispatcher().removeEventListener(outsideListener_.get());
    outsideListener_ = nullptr;
    // The timer stops before the caret is hidden; a later tick would show it again.
    unschedule(kCaretBlinkKey);
    showCaret(false);
    refreshDisplay();
    if (notify && delegate_) {
        delegate_->editBoxEditingDidEnd(this);
    }
}

void EditBox::watchOutsideTouches() {
    outsideListener_ = EventListenerTouchOneByOne::create();
    outsideListener_->setOnTouchBegan([this](Touch& touch, EventTouch& /*event*/) {
        if (!isTouchInside(touch)) {
            closeKeyboard();
        }
        // Refuses the touch even after closing, so it goes on to the node under it: one tap can
        // end editing and press a button.
        return false;
    });
    eventDispatcher().addEventListenerWithFixedPriority(outsideListener_.get(),
                                                        kOutsideTouchPriority);
}

void EditBox::handleInput(const TextInput& input) {
    // The delegate calls below may release the box while its members are still needed.
    const RefPtr<EditBox> keepAlive = this;
    switch (input.kind) {
        case TextInput::Kind::Text:
            // The committed text replaces the composition, which must be gone before insertText
            // redraws or both would show.
            composition_.clear();
            insertText(input.text);
            break;
        case TextInput::Kind::Composition:
            // Filtered as committed text is, so the preview matches what will be kept. The maximum
            // length is not applied until the text is committed.
            composition_ = filtered(input.text);
            refreshDisplay();
            break;
        case TextInput::Kind::Backspace:
            // During a composition, backspace and return belong to the input method; acting on
            // them would delete committed text or end editing midway.
            if (composition_.empty()) {
                deleteBackward();
            }
            break;
        case TextInput::Kind::Return:
            if (composition_.empty()) {
                finishEditing(true);
                if (delegate_) {
                    delegate_->editBoxReturn(this);
                }
            }
            break;
    }
}

std::string EditBox::filtered(const std::string& typed) const {
    std::string kept;
    // No step in the loop header: decodeUtf8 advances `position`, so `continue` drops a character
    // without stalling.
    for (std::size_t position = 0; position < typed.size();) {
        const std::size_t start = position;
        char32_t character = decodeUtf8(typed, position);
        if (isControl(character) || !modeTakes(inputMode_, character)) {
            continue;
        }
        // Case changes touch ASCII only, which also keeps the argument in the range toupper and
        // tolower accept. Other characters are copied byte for byte from the input.
        if (character < 0x80 && inputFlag_ == InputFlag::InitialCapsAllCharacters) {
            kept += static_cast<char>(std::toupper(static_cast<int>(character)));
        } else if (character < 0x80 && inputFlag_ == InputFlag::LowercaseAllCharacters) {
            kept += static_cast<char>(std::tolower(static_cast<int>(character)));
        } else {
            kept.append(typed, start, position - start);
        }
    }
    return kept;
}

void EditBox::insertText(const std::string& typed) {
    std::string kept = filtered(typed);
    if (maxLength_ > 0) {
        const std::size_t used = characterCount(text_);
        const auto limit = static_cast<std::size_t>(maxLength_);
        // Keeps what still fits: with a limit of 5 and 3 characters present, 4 typed ones are cut
        // to 2. The comparison comes first because `limit - used` is unsigned and would wrap when
        // the text already exceeds a lowered limit.
        kept = firstCharacters(kept, used >= limit ? 0 : limit - used);
    }
    if (kept.empty()) {
        // Nothing was added, but a composition just cleared must still leave the label.
        refreshDisplay();
        return;
    }
    text_ += kept;
    refreshDisplay();
    if (delegate_) {
        delegate_->editBoxTextChanged(this, text_);
    }
}

void EditBox::deleteBackward() {
    if (text_.empty()) {
        return;
    }
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte. For "a" followed by E2
    // 80 A2, `last` goes 3, 2, 1, and erasing from 1 leaves "a".
    std::size_t last = text_.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(text_[last]) & 0xC0) == 0x80) {
        --last;
    }
    text_.erase(last);
    refreshDisplay();
    if (delegate_) {
        delegate_->editBoxTextChanged(this, text_);
    }
}

void EditBox::refreshDisplay() {
    std::string shown;
    if (inputFlag_ == InputFlag::Password) {
        for (std::size_t count = characterCount(text_); count > 0; --count) {
            shown += kPasswordDot;
        }
    } else {
        shown = text_;
    }
    shown += composition_;
    label_->setString(shown);
    label_->setVisible(!shown.empty());
    placeholder_->setVisible(shown.empty());
    layOut();
}

void EditBox::layOut() {
    // A size can be set before init has made the clipper; init lays out at its end.
    if (!clipper_) {
        return;
    }
    const Size& size = getContentSize();
    const Vec2 centre{size.width * 0.5f, size.height * 0.5f};
    if (background_) {
        background_->setPreferredSize(size);
        background_->setPosition(centre);
    }
    clipper_->setClippingRegion(Rect{Vec2{}, size});
    // An empty label counts as zero wide, which puts the caret at the left padding.
    const float textWidth = label_->getString().empty() ? 0.0f : label_->getContentSize().width;
    // A text wider than the box shows its end, where the caret is.
    const float textX = std::min(kPadding, size.width - kPadding - textWidth);
    label_->setPosition(textX, centre.y);
    placeholder_->setPosition(kPadding, centre.y);
    // A font of 24 gives a caret of 28.8, or the box's height if that is less.
    const float caretHeight = std::min(label_->getSystemFontSize() * 1.2f, size.height);
    caret_->setContentSize({2.0f, caretHeight});
    caret_->setPosition(textX + textWidth + 1.0f, centre.y - caretHeight * 0.5f);
}

void EditBox::showCaret(bool shown) {
    caret_->setVisible(shown);
}

}  // namespace engine

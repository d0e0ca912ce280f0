#pragma once

#include <string>

#include "engine/base/Color4B.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/TextInput.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Control.h"
#include "engine/ui/EditBoxDelegate.h"

namespace engine {

// A one-line text input box. A tap on it begins editing: it takes the keyboard of the
// installed View (text input with the input method, so that Chinese can be composed and
// typed) until return is pressed, a touch begins outside it, another box begins editing or
// `closeKeyboard` is called. While editing it shows the text with the composition in progress
// and a caret; the placeholder shows while both are empty. Text beyond the maximum length
// (in characters) and characters the input mode does not take are dropped.
class EditBox : public Control {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    // Password shows a dot per character; the capital and lower-case flags change what is
    // typed; the others only hint at keyboards of other platforms.
    enum class InputFlag {
        Password,
        Sensitive,
        InitialCapsWord,
        InitialCapsSentence,
        InitialCapsAllCharacters,
        LowercaseAllCharacters
    };
    enum class KeyboardReturnType { Default, Done, Send, Search, Go, Next };
    static constexpr float kPadding = 8.0f;
    static constexpr float kCaretBlinkSeconds = 0.5f;
    static constexpr const char* kPasswordDot = "\xE2\x80\xA2";

    // `background` (may be null) is stretched to the size.
    static EditBox* create(const Size& size, NineSliceSprite* background = nullptr);
    using Control::init;
    bool init(const Size& size, NineSliceSprite* background);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    // The input method's uncommitted text, while editing.
    const std::string& getComposition() const { return composition_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_->getString(); }

    void setFont(const std::string& fontName, float fontSize);
    void setFontColor(const Color4B& color);
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setPlaceholderFontColor(const Color4B& color);
    // Characters at most; 0 or less: no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }

    // Not owned; must outlive the box (or be replaced first).
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    // Begins editing (the delegate hears of it); nothing while disabled or already editing.
    void openKeyboard();
    // Ends editing (the delegate hears of it); nothing when not editing.
    void closeKeyboard();
    bool isEditing() const { return editing_; }
    // The label that shows the text.
    Label* getTextLabel() const { return label_.get(); }

    void setContentSize(const Size& size) override;
    void onExit() override;

protected:
    bool onTouchBegan(Touch& touch, EventTouch& event) override;
    void onTouchEnded(Touch& touch, EventTouch& event) override;

private:
    void handleInput(const TextInput& input);
    void insertText(const std::string& typed);
    void deleteBackward();
    // The typed text as the input mode and flags keep it.
    std::string filtered(const std::string& typed) const;
    // Ends editing; `notify` tells the delegate.
    void finishEditing(bool notify);
    void watchOutsideTouches();
    void refreshDisplay();
    void layOut();
    void showCaret(bool shown);

    RefPtr<NineSliceSprite> background_;
    RefPtr<ClippingRectangleNode> clipper_;
    RefPtr<Label> label_;
    RefPtr<Label> placeholder_;
    RefPtr<LayerColor> caret_;
    RefPtr<EventListenerTouchOneByOne> outsideListener_;
    EditBoxDelegate* delegate_ = nullptr;
    std::string text_;
    std::string composition_;
    int maxLength_ = 0;
    InputMode inputMode_ = InputMode::SingleLine;
    InputFlag inputFlag_ = InputFlag::Sensitive;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    bool editing_ = false;
};

}  // namespace engine

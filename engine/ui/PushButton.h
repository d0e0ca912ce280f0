#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Control.h"

namespace engine {

// A button: a touch that begins on it presses it, it is highlighted while that touch stays
// inside, and it reports touch down, drag enter, exit, inside and outside, then touch up inside
// or outside, or touch cancel. A press whose button gets disabled or hidden ends at its next
// touch event with touch cancel.
//
// It shows a nine-slice background and a title label for its state (normal, highlighted,
// disabled, selected; a state without its own falls back to normal), both centred, the
// background under the children the game adds and the title over them. Its size, which is also
// its touch area, is the preferred size when set, else the normal background's picture or the
// title with margins, whichever is larger; a button without background or title keeps the
// size it was given and takes touches over it. While pressed it zooms to 110 % unless switched off.
class PushButton : public Control {
public:
    static constexpr int kZoomActionTag = 0x5A00;
    static constexpr float kZoomScale = 1.1f;
    static constexpr float kZoomSeconds = 0.05f;
    // Space kept around the title when no preferred size is set.
    static constexpr float kTitleMarginX = 12.0f;
    static constexpr float kTitleMarginY = 2.0f;

    static PushButton* create();
    // A button titled in a system font, without background.
    static PushButton* create(const std::string& title, const std::string& fontName,
                              float fontSize);
    // A button with its normal title label and background (either may be null).
    static PushButton* create(Label* title, NineSliceSprite* background);
    bool init() override;
    bool init(Label* title, NineSliceSprite* background);

    void setBackgroundSpriteForState(NineSliceSprite* background, State state);
    // A nine-slice of the frame with the button's cap insets.
    void setBackgroundSpriteFrameForState(SpriteFrame* frame, State state);
    // The state's own background, or null.
    NineSliceSprite* getBackgroundSpriteForState(State state) const;
    // The background shown now, or null.
    NineSliceSprite* getBackgroundSprite() const;
    // The centre rectangle of every background's picture (see NineSliceSprite).
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }

    void setTitleLabelForState(Label* title, State state);
    Label* getTitleLabelForState(State state) const;
    // The state's title text; a state without a label gets one in the normal title's font.
    void setTitleForState(const std::string& title, State state);
    std::string getTitleForState(State state) const;
    // A tint of the state's title (white by default).
    void setTitleColorForState(const Color3B& color, State state);
    Color3B getTitleColorForState(State state) const;
    // The font of titles made by `setTitleForState`.
    void setTitleFont(const std::string& fontName, float fontSize);
    // The title shown now, or null.
    Label* getTitleLabel() const;

    // Zero width and height: the size follows the background and title.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    void setZoomOnTouchDown(bool zoom) { zoomOnTouchDown_ = zoom; }
    bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }

    void setHighlighted(bool highlighted) override;
    void needsLayout() override;

    // Whether a touch that began on the button is still going on.
    bool isPushed() const { return pushed_; }
    // A press cut off by leaving the scene ends quietly, so a button added again starts fresh.
    void onExit() override;

protected:
    bool onTouchBegan(Touch& touch, EventTouch& event) override;
    void onTouchMoved(Touch& touch, EventTouch& event) override;
    void onTouchEnded(Touch& touch, EventTouch& event) override;
    void onTouchCancelled(Touch& touch, EventTouch& event) override;

private:
    struct Look {
        RefPtr<NineSliceSprite> background;
        RefPtr<Label> title;
        Color3B titleColor = Color3B::white();
        bool hasTitleColor = false;
    };

    // Whether the press runs on; ends it with a cancel once the button can no longer be pressed.
    bool continuePress();
    // Ends the press with the given event.
    void endPress(EventType event);
    const Look& lookFor(State state) const { return looks_[static_cast<std::size_t>(state)]; }
    Look& lookFor(State state) { return looks_[static_cast<std::size_t>(state)]; }
    // The state's own part, else the normal state's.
    NineSliceSprite* shownBackground(State state) const;
    Label* shownTitle(State state) const;
    // The size the parts ask for; nullopt when nothing does (the size set by hand stays).
    std::optional<Size> fittedSize() const;
    // Replaces a part among the children; the old one leaves unless another state shows it.
    void replacePart(Node* old, Node* part, int zOrder);
    bool isPartInUse(const Node* part) const;

    bool pushed_ = false;
    std::array<Look, 4> looks_;
    Rect capInsets_;
    Size preferredSize_;
    std::string titleFontName_ = "PingFangSC-Regular";
    float titleFontSize_ = 24.0f;
    bool zoomOnTouchDown_ = true;
};

}  // namespace engine

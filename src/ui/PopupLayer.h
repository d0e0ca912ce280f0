#pragma once

#include <string>

#include "engine/scene/LayerColor.h"
#include "engine/ui/Control.h"
#include "ui/ResourceNames.h"

namespace engine {
class Node;
class PushButton;
}  // namespace engine

// The base of every modal window: a black veil at opacity 204 over the visible screen, a framed
// `window` panel 960 points wide in its middle with a title picture and an optional close
// button, and a swallowing touch listener that claims every touch reaching it, so that nothing
// behind the popup reacts. Subclasses override `init()`, call `init(title, height, close)`
// first and add their controls to `getWindow()` in its coordinates (origin lower left).
class PopupLayer : public engine::LayerColor {
public:
    static constexpr float kWindowWidth = 960.0f;
    static constexpr const char* kBackgroundFrame = ResourceNames::kWindowBackground;
    static constexpr const char* kCloseFrame = ResourceNames::kWindowClose;
    static constexpr float kTitleTopOffset = 64.0f;
    static constexpr float kCloseCornerOffset = 15.0f;
    // The close button's touch area against its picture.
    static constexpr float kCloseTouchScale = 1.5f;

    // A popup with nothing but its frame; null when it cannot be built.
    static PopupLayer* create(const std::string& title, float height, bool hasCloseButton);

    using engine::LayerColor::init;
    // `title` is a sprite-frame name, empty for none. False when the colour layer fails.
    bool init(const std::string& title, float height, bool hasCloseButton);

    engine::Node* getWindow() const { return window_; }
    // Null when the popup was built without one.
    engine::PushButton* getCloseButton() const { return closeButton_; }

    // The close button's touch up inside: the click, then the popup leaves its parent with
    // clean-up. Subclasses that must do more on closing override it.
    virtual void closeBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);

private:
    void addBackground();
    void addTitle(const std::string& title);
    void addCloseButton();
    void swallowEveryTouch();

    // Children of the popup: its node tree keeps them alive.
    engine::Node* window_ = nullptr;
    engine::PushButton* closeButton_ = nullptr;
};

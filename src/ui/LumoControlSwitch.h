#pragma once

#include "engine/base/Vec2.h"
#include "engine/ui/Control.h"

namespace engine {
class Label;
}  // namespace engine

class LumoControlSwitchNode;

// An on/off switch. A tap toggles it; a drag moves the thumb with the finger and on release
// decides by the side of the middle where the finger was lifted. Either way the thumb slides to
// its end in 0.2 s. Every `setOn` fires value changed, also when the state stays; screens read
// `isOn()` in their handler. A new switch is on.
class LumoControlSwitch : public engine::Control {
public:
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr const char* kTweenKey = "sliderXPosition";
    static constexpr std::uint8_t kDisabledOpacity = 128;

    // Null when a picture is missing or initialisation fails.
    static LumoControlSwitch* create(engine::Node* onNode, engine::Node* offNode,
                                     engine::Node* thumbNode);
    static LumoControlSwitch* create(engine::Node* onNode, engine::Node* offNode,
                                     engine::Node* thumbNode, engine::Label* onLabel,
                                     engine::Label* offLabel);
    bool initWithMaskNode(engine::Node* onNode, engine::Node* offNode, engine::Node* thumbNode);
    bool initWithMaskNode(engine::Node* onNode, engine::Node* offNode, engine::Node* thumbNode,
                          engine::Label* onLabel, engine::Label* offLabel);

    bool isOn() const { return on_; }
    // Same as `setOn(on, false)`.
    void setOn(bool on);
    // Stores the state, moves the thumb to its end (sliding when animated) and fires value
    // changed.
    void setOn(bool on, bool animated);
    // A disabled switch declines touches and shows at half opacity.
    void setEnabled(bool enabled) override;
    // The touch's location in the control's space (origin at its lower-left corner).
    engine::Vec2 locationFromTouch(const engine::Touch& touch) const;

    LumoControlSwitchNode* getSwitchNode() const { return switchNode_; }

protected:
    bool onTouchBegan(engine::Touch& touch, engine::EventTouch& event) override;
    void onTouchMoved(engine::Touch& touch, engine::EventTouch& event) override;
    void onTouchEnded(engine::Touch& touch, engine::EventTouch& event) override;
    void onTouchCancelled(engine::Touch& touch, engine::EventTouch& event) override;

private:
    // A drag decides by the side of the release, a tap toggles.
    void finishTouch(const engine::Touch& touch);

    // A child of the control: the node tree keeps it alive.
    LumoControlSwitchNode* switchNode_ = nullptr;
    float initialTouchXPosition_ = 0.0f;
    bool moved_ = false;
    bool on_ = false;
};

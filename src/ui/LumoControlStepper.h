#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Control.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// A numeric stepper: a background with the value label in its middle, a minus sprite near its
// left end and a plus sprite near its right end. A tap on a sprite steps the value once on
// release; a finger held on it repeats the step after 0.09 s, 0.18 s and 0.27 s, then every
// 0.03 s. The value stays within its limits and every set announces itself with value changed.
class LumoControlStepper : public engine::Control {
public:
    // What the current touch presses.
    enum TouchedPart { kMinusPart = 0, kPlusPart = 1, kNoPart = 2 };

    static constexpr int kMaxDecimals = 6;
    static constexpr float kRepeatDelay = 0.09f;
    static constexpr float kRepeatInterval = 0.03f;
    // The first ticks of a repeat step only at every third count; later ones every time.
    static constexpr int kSlowRepeatCounts = 8;
    static constexpr int kSlowRepeatEvery = 3;
    static constexpr std::uint8_t kPressedTint = 166;
    static constexpr const char* kRepeatKey = "autorepeat";

    // `decimals` is the number of digits the label shows after the point, bounded to 0..6.
    // Null when a node is missing or initialisation fails.
    static LumoControlStepper* create(engine::Sprite* minusSprite, engine::Sprite* plusSprite,
                                      engine::Label* valueLabel, engine::Node* backgroundNode,
                                      int decimals);
    bool initWithMinusSpriteAndPlusSprite(engine::Sprite* minusSprite, engine::Sprite* plusSprite,
                                          engine::Label* valueLabel, engine::Node* backgroundNode,
                                          int decimals);

    // The limits; setting one clamps the value again and fires value changed.
    virtual void setMinimumValue(double minimum);
    virtual void setMaximumValue(double maximum);
    // Same as `setValueWithSendingEvent(value, true)`.
    virtual void setValue(double value);
    virtual double getValue() const { return value_; }
    // Any step is taken as it is, zero and negative ones included.
    virtual void setStepValue(double step) { stepValue_ = step; }
    // Stores the value clamped (the minimum tested first), shows it, and with `send` fires
    // value changed, also when the stored value did not change.
    virtual void setValueWithSendingEvent(double value, bool send);
    virtual bool getAutorepeat() const { return autorepeatEnabled_; }
    // Turning it off stops the stepping at the next tick of a running repeat.
    virtual void setAutorepeat(bool enabled) { autorepeatEnabled_ = enabled; }

    // The nodes are held by reference; the setters replace the reference only (placing and
    // adding them is the initialisation's).
    virtual engine::Sprite* getMinusSprite() const { return minusSprite_.get(); }
    virtual void setMinusSprite(engine::Sprite* sprite) { minusSprite_ = sprite; }
    virtual engine::Sprite* getPlusSprite() const { return plusSprite_.get(); }
    virtual void setPlusSprite(engine::Sprite* sprite) { plusSprite_ = sprite; }
    virtual engine::Label* getValueLabel() const { return valueLabel_.get(); }
    virtual void setValueLabel(engine::Label* label) { valueLabel_ = label; }
    virtual engine::Node* getBackgroundNode() const { return backgroundNode_.get(); }
    virtual void setBackgroundNode(engine::Node* node) { backgroundNode_ = node; }

    int getTouchedPart() const { return touchedPart_; }
    int getDecimals() const { return decimals_; }

    // Decides from a location in the control's space what a touch presses and tints it; a
    // sprite at its limit is never pressed.
    void updateLayoutUsingTouchLocation(const engine::Vec2& location);
    void startAutorepeat();
    void stopAutorepeat();
    // The repeat's tick.
    void autorepeat(float dt);

protected:
    bool onTouchBegan(engine::Touch& touch, engine::EventTouch& event) override;
    void onTouchMoved(engine::Touch& touch, engine::EventTouch& event) override;
    void onTouchEnded(engine::Touch& touch, engine::EventTouch& event) override;
    // A cancelled touch ends as one that left the control: the repeat stops, both sprites turn
    // white and nothing steps, so no press is left grey and stepping after the platform took
    // the touch away.
    void onTouchCancelled(engine::Touch& touch, engine::EventTouch& event) override;

private:
    void placeParts();
    void fitContentSize();
    // Whether `location` (control space) lies on the sprite's picture.
    bool isOnSprite(const engine::Sprite& sprite, const engine::Vec2& location) const;
    void tint(bool minusPressed, bool plusPressed);
    // Leaves the pressed state: nothing pressed, both sprites white, no repeat.
    void release();
    // Steps by the pressed part, if any.
    void stepTouchedPart();

    double value_ = 0.0;
    bool autorepeatEnabled_ = true;
    double minimumValue_ = 0.0;
    double maximumValue_ = 100.0;
    double stepValue_ = 1.0;
    bool touchInside_ = false;
    int touchedPart_ = kNoPart;
    int autorepeatCount_ = 0;
    int decimals_ = 2;
    engine::RefPtr<engine::Sprite> minusSprite_;
    engine::RefPtr<engine::Sprite> plusSprite_;
    engine::RefPtr<engine::Label> valueLabel_;
    engine::RefPtr<engine::Node> backgroundNode_;
};

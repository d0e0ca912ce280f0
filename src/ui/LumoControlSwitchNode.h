#pragma once

#include <string>

#include "engine/actions/ActionTweenDelegate.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
}  // namespace engine

// The look of a switch for a thumb position: the on track, the off track, the thumb sliding
// between the two ends and optionally a text at each end. Positions are relative to the node's
// origin, the middle of its content; the thumb keeps the same distance from a track's end as
// from its top and bottom. A tween with any key moves the thumb.
class LumoControlSwitchNode : public engine::Node, public engine::ActionTweenDelegate {
public:
    // The labels may be null. Null when a picture is missing or initialisation fails.
    static LumoControlSwitchNode* create(engine::Node* onNode, engine::Node* offNode,
                                         engine::Node* thumbNode, engine::Label* onLabel,
                                         engine::Label* offLabel);
    bool initWithMaskNode(engine::Node* onNode, engine::Node* offNode, engine::Node* thumbNode,
                          engine::Label* onLabel, engine::Label* offLabel);

    // Places the thumb at `x`, clamped to the ends. At an end that end's track and label show;
    // in between, the track of the state opposite to the end last reached, and no label.
    void setSliderXPosition(float x);
    float getSliderXPosition() const { return sliderXPosition_; }
    float getOnPosition() const { return onPosition_; }
    float getOffPosition() const { return offPosition_; }

    void updateTweenAction(float value, const std::string& key) override;

    engine::Node* getOnNode() const { return onNode_; }
    engine::Node* getOffNode() const { return offNode_; }
    engine::Node* getThumbNode() const { return thumbNode_; }
    engine::Label* getOnLabel() const { return onLabel_; }
    engine::Label* getOffLabel() const { return offLabel_; }

private:
    // Shows `label` at the end opposite the thumb: `direction` -1 the left end, +1 the right.
    void showLabelAtEnd(engine::Label* label, float direction) const;

    float onPosition_ = 0.0f;
    float offPosition_ = 0.0f;
    float sliderXPosition_ = 0.0f;
    float lastEndPosition_ = 0.0f;
    // Children of this node: the node tree keeps them alive.
    engine::Node* onNode_ = nullptr;
    engine::Node* offNode_ = nullptr;
    engine::Node* thumbNode_ = nullptr;
    engine::Label* onLabel_ = nullptr;
    engine::Label* offLabel_ = nullptr;
};

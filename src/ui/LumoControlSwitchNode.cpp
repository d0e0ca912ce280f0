/*
 * Draws a switch from two tracks, a thumb and optional labels, all placed by one x position
 * measured from the middle. Initialisation works out the two end positions, and from then on
 * setSliderXPosition decides what is visible. Drags, direct sets and tween steps all pass through
 * it, so thumb, track and label stay in agreement.
 */
#include "ui/LumoControlSwitchNode.h"

#include <algorithm>

#include "engine/text/Label.h"

LumoControlSwitchNode* LumoControlSwitchNode::create(engine::Node* onNode, engine::Node* offNode,
                                                     engine::Node* thumbNode,
                                                     engine::Label* onLabel,
                                                     engine::Label* offLabel) {
    auto* node = new LumoControlSwitchNode();
    if (!node->initWithMaskNode(onNode, offNode, thumbNode, onLabel, offLabel)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool LumoControlSwitchNode::initWithMaskNode(engine::Node* onNode, engine::Node* offNode,
                                             engine::Node* thumbNode, engine::Label* onLabel,
                                             engine::Label* offLabel) {
    if (onNode == nullptr || offNode == nullptr || thumbNode == nullptr || !Node::init()) {
        return false;
    }
    const engine::Size& onSize = onNode->getContentSize();
    const engine::Size& offSize = offNode->getContentSize();
    const engine::Size size{std::max(onSize.width, offSize.width),
                            std::max(onSize.height, offSize.height)};
    const engine::Size& thumb = thumbNode->getContentSize();
    // The thumb keeps the same gap to the end as above and below it. For a size of 100 by 40 and a
    // 30 by 30 thumb the gap is 5, and the ends lie at 30 and -30.
    const float margin = (size.height - thumb.height) / 2.0f;
    onPosition_ = size.width / 2.0f - thumb.width / 2.0f - margin;
    offPosition_ = -size.width / 2.0f + thumb.width / 2.0f + margin;
    sliderXPosition_ = onPosition_;
    onNode_ = onNode;
    offNode_ = offNode;
    thumbNode_ = thumbNode;
    onLabel_ = onLabel;
    offLabel_ = offLabel;
    addChild(onNode);
    addChild(offNode);
    // Either label may be null, and each later use tests for that.
    for (engine::Label* label : {onLabel, offLabel}) {
        if (label != nullptr) {
            addChild(label);
        }
    }
    addChild(thumbNode);
    setContentSize(size);
    // Needs the content size set above, from which showLabelAtEnd places the label. Starting at an
    // end also gives lastEndPosition_ its first value.
    setSliderXPosition(offPosition_);
    return true;
}

void LumoControlSwitchNode::setSliderXPosition(float x) {
    // Both labels are hidden first, so only a thumb resting at an end shows one.
    for (engine::Label* label : {onLabel_, offLabel_}) {
        if (label != nullptr) {
            label->setVisible(false);
        }
    }
    bool showOnTrack = false;
    // Positions past an end are pulled back to it: with ends at -30 and 30, an x of 47 becomes 30.
    if (x <= offPosition_) {
        x = offPosition_;
        lastEndPosition_ = offPosition_;
        showLabelAtEnd(offLabel_, 1.0f);
    } else if (x >= onPosition_) {
        x = onPosition_;
        lastEndPosition_ = onPosition_;
        showOnTrack = true;
        showLabelAtEnd(onLabel_, -1.0f);
    } else {
        // Once the thumb leaves an end, the other state's track shows.
        showOnTrack = lastEndPosition_ == offPosition_;
    }
    onNode_->setVisible(showOnTrack);
    offNode_->setVisible(!showOnTrack);
    sliderXPosition_ = x;
    thumbNode_->setPosition(x, 0.0f);
}

void LumoControlSwitchNode::showLabelAtEnd(engine::Label* label, float direction) const {
    if (label == nullptr) {
        return;
    }
    const engine::Size& size = getContentSize();
    const engine::Size& text = label->getContentSize();
    label->setAnchorPoint({0.5f, 0.5f});
    // The label sits opposite the thumb, with a gap to the end equal to the one above it. A 40 by
    // 20 text in a 100 by 40 switch gets 50 - 20 - 10 = 20, to the right for off and to the left
    // for on.
    label->setPosition(
        direction * (size.width / 2.0f - text.width / 2.0f - (size.height - text.height) / 2.0f),
        0.0f);
    label->setVisible(true);
}

void LumoControlSwitchNode::updateTweenAction(float value, const std::string& /*key*/) {
    // Each step of the slide sets the position as a drag does, so the track changes on the way and
    // the label appears on arrival.
    setSliderXPosition(value);
}

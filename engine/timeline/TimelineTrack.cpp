/*
 * Turns a frame position into a property value and writes it to the bound node. apply finds the
 * key at or before the frame, then either holds that key or blends it with the next one.
 * Visibility and pictures cannot be blended, so they switch at their keys. Nothing is remembered
 * between calls, so frames may be shown in any order.
 */
#include "engine/timeline/TimelineTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

bool isDiscrete(TrackProperty property) {
    return property == TrackProperty::Visible || property == TrackProperty::Picture;
}

float lerp(float from, float to, float progress) {
    return from + (to - from) * progress;
}

// Rounds and then limits, because an easing curve may overshoot its end values: 254.6 and 300 both
// give 255, and -3 gives 0.
std::uint8_t toChannel(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

TimelineTrack::TimelineTrack(const TrackDescription& description, Node* node)
    : description_(&description), node_(node) {
    // On a node that is no Sprite the map stays empty, and showPicture then does nothing.
    if (description.property == TrackProperty::Picture && dynamic_cast<Sprite*>(node)) {
        resolvePictures();
    }
}

void TimelineTrack::resolvePictures() {
    for (const KeyFrame& key : description_->keys) {
        if (pictures_.contains(key.picture)) {
            continue;
        }
        if (SpriteFrame* frame =
                SpriteFrameCache::getInstance()->getSpriteFrameByName(key.picture)) {
            pictures_.emplace(key.picture, frame);
        }
    }
}

void TimelineTrack::showPicture(const std::string& frameName) const {
    auto* sprite = dynamic_cast<Sprite*>(node_.get());
    const auto found = pictures_.find(frameName);
    // Steps between two keys ask for the same picture again, so a frame already shown is not set
    // anew.
    if (sprite && found != pictures_.end() && sprite->getSpriteFrame() != found->second.get()) {
        sprite->setSpriteFrame(found->second.get());
    }
}

void TimelineTrack::apply(double frame) const {
    const std::vector<KeyFrame>& keys = description_->keys;
    if (keys.empty()) {
        return;
    }
    const std::size_t index = keyIndexAt(frame);
    const KeyFrame& key = keys[index];
    // The last key holds for the rest of the timeline, and the first key also covers the frames
    // before it.
    if (index + 1 == keys.size() || frame <= key.frame || key.constant ||
        isDiscrete(description_->property)) {
        applyKey(key);
        return;
    }
    const KeyFrame& next = keys[index + 1];
    // The divisor is above 0, since next lies after frame and key before it. With keys at 10 and
    // 20, frame 12.5 gives 0.25.
    const double linear = (frame - key.frame) / static_cast<double>(next.frame - key.frame);
    const double eased = key.curve ? key.curve(linear) : linear;
    applyBetween(key, next, static_cast<float>(eased));
}

std::size_t TimelineTrack::keyIndexAt(double frame) const {
    const std::vector<KeyFrame>& keys = description_->keys;
    // Finds the first key after frame and steps back one: with keys at 0, 10 and 20, frame 10
    // gives index 1. Of several keys on one frame, the last wins.
    const auto after = std::upper_bound(
        keys.begin(), keys.end(), frame,
        [](double value, const KeyFrame& key) { return value < static_cast<double>(key.frame); });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin() - 1);
}

void TimelineTrack::applyKey(const KeyFrame& key) const {
    switch (description_->property) {
        case TrackProperty::Visible:
            node_->setVisible(key.flag);
            break;
        case TrackProperty::Picture:
            showPicture(key.picture);
            break;
        default:
            // Blending a key with itself gives its exact numbers. The two functions call each
            // other but cannot loop, as visibility and pictures are handled above.
            applyBetween(key, key, 0.0f);
            break;
    }
}

void TimelineTrack::applyBetween(const KeyFrame& from, const KeyFrame& to, float progress) const {
    const auto value = [&](int channel) {
        return lerp(from.numbers[channel], to.numbers[channel], progress);
    };
    switch (description_->property) {
        case TrackProperty::Position:
            node_->setPosition(value(0), value(1));
            break;
        case TrackProperty::Scale:
            node_->setScaleX(value(0));
            node_->setScaleY(value(1));
            break;
        case TrackProperty::Rotation:
            node_->setRotation(value(0));
            break;
        case TrackProperty::Opacity:
            node_->setOpacity(toChannel(value(0)));
            break;
        case TrackProperty::Color:
            node_->setColor(Color3B{toChannel(value(0)), toChannel(value(1)), toChannel(value(2))});
            break;
        case TrackProperty::Visible:
        case TrackProperty::Picture:
            applyKey(from);
            break;
    }
}

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "engine/actions/Easing.h"

namespace engine {

// The node properties a timeline track animates.
enum class TrackProperty { Position, Scale, Rotation, Opacity, Color, Visible, Picture };

// One key of a track. Numeric properties use `numbers` (position x y, scale x y, rotation,
// opacity, colour r g b); `flag` is the visibility, `picture` a sprite-frame name.
struct KeyFrame {
    int frame = 0;
    float numbers[3] = {0.0f, 0.0f, 0.0f};
    bool flag = true;
    std::string picture;
    // How the value goes on to the next key: held when `constant`, else eased by `curve`
    // (null is linear).
    bool constant = false;
    easing::Curve curve = nullptr;
};

// The keys of one property of the node at `targetPath` (names from the root joined by '/';
// empty for the root), ordered by frame.
struct TrackDescription {
    std::string targetPath;
    TrackProperty property = TrackProperty::Position;
    std::vector<KeyFrame> keys;
};

struct FrameEventDescription {
    int frame = 0;
    std::string name;
};

// A timeline as read from a scene file: frames 0 to `duration` at 60 frames per second.
struct TimelineDescription {
    int duration = 0;
    float speed = 1.0f;
    std::vector<TrackDescription> tracks;
    std::vector<FrameEventDescription> events;  // ordered by frame
};

}  // namespace engine

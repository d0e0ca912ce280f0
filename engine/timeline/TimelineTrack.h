#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "engine/timeline/TimelineDescription.h"

namespace engine {

// A track bound to the node it animates. The description belongs to the timeline, which
// outlives its bound tracks. A picture track looks its frames up once, when it is bound, so a
// missing frame is logged once and its keys leave the picture as it is.
class TimelineTrack {
public:
    TimelineTrack(const TrackDescription& description, Node* node);

    // Shows the track's value at `frame` (fractions ease between keys) on the node.
    void apply(double frame) const;

private:
    // The key at or before `frame`; the first key when `frame` lies before it.
    std::size_t keyIndexAt(double frame) const;
    void applyKey(const KeyFrame& key) const;
    void applyBetween(const KeyFrame& from, const KeyFrame& to, float progress) const;
    void resolvePictures();
    void showPicture(const std::string& frameName) const;

    const TrackDescription* description_;
    RefPtr<Node> node_;
    // The frames of a picture track's keys, by name; a missing frame has no entry.
    std::unordered_map<std::string, RefPtr<SpriteFrame>> pictures_;
};

}  // namespace engine

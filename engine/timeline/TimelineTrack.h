#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/timeline/TimelineDescription.h"

namespace engine {

// A track bound to the node it animates. The description belongs to the timeline, which
// outlives its bound tracks.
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

    const TrackDescription* description_;
    RefPtr<Node> node_;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/timeline/NodeDescription.h"
#include "engine/timeline/TimelineDescription.h"

namespace engine {

// A parsed scene file: the sprite sheets it needs, its tree and its timeline (null without).
struct SceneDescription {
    std::vector<std::string> spriteSheets;
    NodeDescription root;
    std::shared_ptr<const TimelineDescription> timeline;
};

}  // namespace engine

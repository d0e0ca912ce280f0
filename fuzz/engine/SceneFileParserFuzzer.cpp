// Scene files come with content and downloads: parsing any bytes must never crash, and what
// parses keeps the promises the builder and the timeline rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/timeline/SceneFileParser.h"

namespace {

int depthOf(const engine::NodeDescription& node) {
    int deepest = 0;
    for (const engine::NodeDescription& child : node.children) {
        const int depth = depthOf(child);
        deepest = depth > deepest ? depth : deepest;
    }
    return deepest + 1;
}

void checkTimeline(const engine::TimelineDescription& timeline) {
    for (const engine::TrackDescription& track : timeline.tracks) {
        int previous = -1;
        for (const engine::KeyFrame& key : track.keys) {
            if (key.frame <= previous || key.frame > timeline.duration) {
                std::abort();
            }
            previous = key.frame;
        }
        if (track.keys.empty()) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto scene = engine::SceneFileParser::parse(input);
    if (!scene) {
        return 0;
    }
    if (depthOf(scene->root) > engine::SceneFileParser::kMaxTreeDepth + 1) {
        std::abort();
    }
    if (scene->timeline) {
        checkTimeline(*scene->timeline);
    }
    return 0;
}

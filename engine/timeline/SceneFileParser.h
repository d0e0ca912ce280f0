#pragma once

#include <optional>
#include <string_view>

#include "engine/timeline/SceneDescription.h"

namespace engine {

// Reads the JSON text of a scene file (docs/formats.md, "Scene files") into its description.
// Anything outside the format gives nullopt; nothing is built or loaded here.
class SceneFileParser {
public:
    static constexpr int kMaxTreeDepth = 64;

    static std::optional<SceneDescription> parse(std::string_view json);
};

}  // namespace engine

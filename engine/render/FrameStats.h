#pragma once

#include <cstddef>

namespace engine {

// What one render pass did: recorded commands, batches of consecutive commands that share
// texture, program and blend, the draw calls issued for them and the quads drawn.
struct FrameStats {
    std::size_t commands = 0;
    std::size_t batches = 0;
    std::size_t drawCalls = 0;
    std::size_t quads = 0;

    constexpr bool operator==(const FrameStats& other) const = default;
};

}  // namespace engine

#pragma once

#include <cstddef>

namespace engine {

// What one render pass did: recorded commands, batches of consecutive commands that share
// texture, program and blend, the draw calls issued for them and the quads drawn.
struct FrameStats {
    // Why a batch ended before the next quad command: the first difference in its draw state
    // (texture, then program, then blend), or a pipeline step between them (a callback such as
    // a clipping node's stencil or scissor step).
    struct BatchBreaks {
        std::size_t texture = 0;
        std::size_t program = 0;
        std::size_t blend = 0;
        std::size_t callback = 0;

        constexpr bool operator==(const BatchBreaks& other) const = default;
    };

    std::size_t commands = 0;
    std::size_t batches = 0;
    std::size_t drawCalls = 0;
    std::size_t quads = 0;
    BatchBreaks breaks;

    constexpr bool operator==(const FrameStats& other) const = default;
};

}  // namespace engine

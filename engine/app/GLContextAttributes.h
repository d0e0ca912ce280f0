#pragma once

namespace engine {

// The bits per channel and of the depth and stencil buffers that the application asks of the
// window's rendering context.
struct GLContextAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;

    constexpr bool operator==(const GLContextAttributes& other) const = default;
};

}  // namespace engine

#pragma once

#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace engine {

class Node;

// Pictures of a scene drawn off-screen by the installed Renderer: the Director's win size (in
// points) scaled onto the given pixel size, over opaque black.
class Screenshot {
public:
    // Nullopt when the backend cannot read pixels back (the null backend) or a render target
    // of that size cannot be made.
    static std::optional<Image> captureScene(Node& scene, int width, int height);
    // The same written as a PNG; false on any failure.
    static bool captureScene(Node& scene, int width, int height, const std::string& path);
};

}  // namespace engine

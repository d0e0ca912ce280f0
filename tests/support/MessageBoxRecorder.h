#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// Records each message box that appears in the running scene: a node named "MyGlobalMsgBox"
// anywhere in the tree, read the first frame it is seen. Its text is that of the first label
// inside it that is not part of a control (a button's title is); every label's text is kept too.
class MessageBoxRecorder {
public:
    static constexpr const char* kLayerName = "MyGlobalMsgBox";

    struct Box {
        std::string text;
        // Every label in the box, in tree order, button titles included.
        std::vector<std::string> labels;
    };

    // Looks at the scene at the end of a frame (the game harness calls it every frame).
    void observe(engine::Scene& scene);

    const std::vector<Box>& boxes() const { return boxes_; }
    // The text of each box seen, in order.
    std::vector<std::string> texts() const;
    void clear() { boxes_.clear(); }

private:
    static Box read(engine::Node& box);

    std::vector<Box> boxes_;
    // The boxes in the scene already recorded; held so that a new box cannot take the address
    // of one recorded, and let go once out of the scene.
    std::vector<engine::RefPtr<engine::Node>> present_;
};

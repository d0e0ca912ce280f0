#pragma once

#include <string_view>

namespace engine {
class Node;
}  // namespace engine

// How a screen binds the named nodes of its tree once, after building it: a path of names
// below a root ("Panel_1/Image_1"). A node that is missing, or of another type than the screen
// expects, is one "missing" log line and a null the screen skips; never a crash.
class NamedNodes {
public:
    NamedNodes() = delete;

    // The node at `path` below `root`, or null.
    static engine::Node* find(engine::Node& root, std::string_view path);

    template <typename T>
    static T* bind(engine::Node& root, std::string_view path) {
        T* node = dynamic_cast<T*>(find(root, path));
        if (node == nullptr) {
            logMissing(root, path);
        }
        return node;
    }

private:
    static void logMissing(const engine::Node& root, std::string_view path);
};

#pragma once

#include <string_view>

#include "engine/scene/Node.h"

namespace engine {

// Finds a node by the names on the way to it from a root, "A/B/C" (each name a child's name;
// "" is the root itself), for screens and timelines that bind their named nodes once. A path
// that names no node is one "missing" line and a null the caller handles.
class NodePath {
public:
    NodePath() = delete;

    // The node at `path` below `root`, or null (logged) when a name is absent or `root` is null.
    static Node* find(Node* root, std::string_view path);
    // The node at `path` as a `T`; null (logged) when it is absent or of another type.
    template <typename T>
    static T* find(Node* root, std::string_view path) {
        Node* node = walk(root, path);
        T* typed = dynamic_cast<T*>(node);
        if (!typed) {
            logMissing(path);
        }
        return typed;
    }

private:
    // The node at `path`, or null, without a log line.
    static Node* walk(Node* root, std::string_view path);
    static void logMissing(std::string_view path);
};

}  // namespace engine

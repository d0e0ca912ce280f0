#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// Walks of a node tree for the recorders and the tap checks.
class SceneSearch {
public:
    SceneSearch() = delete;

    // Every node below `root` (not `root` itself) named `name`, in depth-first tree order.
    static std::vector<engine::Node*> named(engine::Node& root, const std::string& name);
    // Every node below `root` for which `wanted` holds, in depth-first tree order; the walk does
    // not go below a node for which `descend` fails.
    static std::vector<engine::Node*> matching(
        engine::Node& root, const std::function<bool(const engine::Node&)>& wanted,
        const std::function<bool(const engine::Node&)>& descend);
    // Whether `node` and every ancestor are visible.
    static bool isShown(const engine::Node& node);
    // Whether `ancestor` is `node` or one of its ancestors.
    static bool isSelfOrAncestor(const engine::Node* ancestor, const engine::Node& node);
};

/*
 * Walks the node tree down by recursion for searches and up through the parents for checks on one
 * node. The pointers returned by the searches do not own their nodes, so they are good only while
 * the tree keeps them.
 */
#include "tests/support/SceneSearch.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

std::vector<engine::Node*> SceneSearch::named(engine::Node& root, const std::string& name) {
    return matching(
        root, [&name](const engine::Node& node) { return node.getName() == name; },
        [](const engine::Node&) { return true; });
}

std::vector<engine::Node*> SceneSearch::matching(
    engine::Node& root, const std::function<bool(const engine::Node&)>& wanted,
    const std::function<bool(const engine::Node&)>& descend) {
    std::vector<engine::Node*> found;
    for (const engine::RefPtr<engine::Node>& child : root.getChildren()) {
        // The two tests are independent: a node that is not wanted is still searched below, and a
        // wanted one may have further matches under it.
        if (wanted(*child)) {
            found.push_back(child.get());
        }
        if (descend(*child)) {
            const std::vector<engine::Node*> below = matching(*child, wanted, descend);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

bool SceneSearch::isShown(const engine::Node& node) {
    for (const engine::Node* current = &node; current; current = current->getParent()) {
        if (!current->isVisible()) {
            return false;
        }
    }
    return true;
}

// A null `ancestor` gives false, since the loop ends before `current` could equal it.
bool SceneSearch::isSelfOrAncestor(const engine::Node* ancestor, const engine::Node& node) {
    for (const engine::Node* current = &node; current; current = current->getParent()) {
        if (current == ancestor) {
            return true;
        }
    }
    return false;
}

#pragma once

#include "engine/timeline/NodeDescription.h"

namespace engine {

class Node;
class SceneFileLoader;

// Turns a node description of a scene file into a new node tree. Nested scene files come
// from the loader; a node whose picture, font or file cannot be loaded fails the whole tree.
class SceneNodeBuilder {
public:
    explicit SceneNodeBuilder(SceneFileLoader& loader) : loader_(loader) {}

    // The new tree (autoreleased), or null.
    Node* build(const NodeDescription& description);

private:
    Node* createTyped(const NodeDescription& description);
    Node* createNested(const SceneFileProperties& nested);
    static void applyCommon(Node& node, const NodeDescription& description);
    static void applyBlend(Node& node, const BlendFunc& blend);
    static void addTouchListener(Node& node, bool swallowTouches);

    SceneFileLoader& loader_;
};

}  // namespace engine

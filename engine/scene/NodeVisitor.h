#pragma once

namespace engine {

class Node;

// Receives the visible nodes of a tree in draw order (see `Node::visit`): the renderer builds
// its commands with one, the touch dispatcher collects its candidates with another.
class NodeVisitor {
public:
    virtual ~NodeVisitor() = default;
    virtual void visitNode(Node& node) = 0;
};

}  // namespace engine

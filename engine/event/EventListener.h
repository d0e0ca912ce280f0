#pragma once

#include "engine/base/Ref.h"

namespace engine {

class EventDispatcher;
class Node;

// Receives events of one kind from the EventDispatcher. A listener is bound either to a node
// (scene-graph priority: it hears only while the node is running and not paused, and goes away
// with the node's cleanup) or to a fixed priority. A listener is registered at most once.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Custom };

    Type getType() const { return type_; }
    // A disabled listener stays registered but hears nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // The node the listener is bound to; null for a fixed priority or once removed.
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    // Whether the listener can be registered (its callbacks are complete).
    virtual bool isValid() const = 0;

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    // Registered, enabled and, when bound to a node, that node running and not paused.
    bool isListening() const;

    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

}  // namespace engine

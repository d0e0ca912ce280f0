#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The ActionManager starts it on its target, steps it
// once per frame and stops it when it is done or removed.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to the node it changes and captures the node's starting state.
    virtual void startWithTarget(Node* target);
    // Unbinds the action; a stopped action changes nothing until started again.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by `dt` seconds of frame time.
    virtual void step(float dt) = 0;
    // Applies the state at progress `t`: 0 is the start, 1 the end (eases may overshoot).
    virtual void update(float t) = 0;

    Node* getTarget() const { return target_; }
    bool isRunning() const { return target_ != nullptr; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

}  // namespace engine

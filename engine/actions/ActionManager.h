#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Node;

// Runs every action of every node once per frame, targets in the order they got their first
// action. Actions added during the pass first advance in the next frame; removing actions or
// nodes during the pass is safe. The manager holds its actions; the target is retained while its
// actions step.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`; `paused` is the target's state if it has no action yet.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    // Removes the target's first action with the tag.
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    // Stops the target's actions and forgets the target, paused state included: for a node being
    // destroyed, whose address a new node may be given.
    void removeTarget(const Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // The targets the manager knows: those with actions, or with actions removed during this pass.
    std::size_t getNumberOfTargets() const { return entryByTarget_.size(); }

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Slot {
        RefPtr<Action> action;
        bool removed = false;
        bool armed = false;  // false until the frame after the one it was added in
    };
    struct TargetEntry {
        // Null once the target was destroyed: the entry is then never stepped and goes at the end
        // of the pass.
        Node* target = nullptr;
        bool paused = false;
        std::vector<Slot> slots;
    };

    TargetEntry* findEntry(const Node* target) const;
    void remove(TargetEntry& entry, std::size_t slotIndex);
    void stepEntry(TargetEntry& entry, float dt);
    void removeFinished();

    std::vector<std::unique_ptr<TargetEntry>> entries_;
    std::unordered_map<const Node*, TargetEntry*> entryByTarget_;
    bool updating_ = false;
    // Set when actions were removed, or added during the pass; the end of a pass then drops
    // the removed slots and emptied entries and arms the added slots.
    bool needsSettling_ = false;
};

}  // namespace engine

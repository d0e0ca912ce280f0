/*
 * Keeps one entry per target, with that target's actions in slots, and steps them from update().
 * While a pass runs, a removal only marks its slot and an addition only appends an unarmed one, so
 * indexes in use stay valid; removeFinished() settles the lists when the pass is over. Outside a
 * pass, remove() erases the slot at once and leaves an emptied entry to the next settling. The
 * public removal methods go through remove(), which also stops the action.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/Assert.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENGINE_ASSERT(action != nullptr && target != nullptr);
    ENGINE_ASSERT(!action->isRunning());
    TargetEntry* entry = findEntry(target);
    // A target that already has an entry keeps its own paused flag; the argument counts only for a
    // new entry.
    if (!entry) {
        auto created = std::make_unique<TargetEntry>();
        created->target = target;
        created->paused = paused;
        entry = created.get();
        entries_.push_back(std::move(created));
        entryByTarget_[target] = entry;
    }
    // The slot goes in before the action starts, so a call back into the manager from the start
    // already finds it. During a pass the slot is unarmed, and needsSettling_ makes the end of the
    // pass arm it.
    entry->slots.push_back({action, false, !updating_});
    needsSettling_ = needsSettling_ || updating_;
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->isRunning()) {
        return;
    }
    TargetEntry* entry = findEntry(action->getTarget());
    if (!entry) {
        return;
    }
    for (std::size_t index = 0; index < entry->slots.size(); ++index) {
        if (!entry->slots[index].removed && entry->slots[index].action == action) {
            remove(*entry, index);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    ENGINE_ASSERT(tag != Action::kInvalidTag);
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        return;
    }
    for (std::size_t index = 0; index < entry->slots.size(); ++index) {
        const Slot& slot = entry->slots[index];
        if (!slot.removed && slot.action->getTag() == tag) {
            remove(*entry, index);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        return;
    }
    // Walks backwards because outside a pass remove() erases the slot, which shifts the later
    // ones. The bound is checked again since stopping an action may remove others and shorten the
    // list.
    for (std::size_t index = entry->slots.size(); index-- > 0;) {
        if (index < entry->slots.size() && !entry->slots[index].removed) {
            remove(*entry, index);
        }
    }
}

void ActionManager::removeTarget(const Node* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        return;
    }
    // Must come before the map loses the target, as it looks the entry up there. The entry itself
    // stays in entries_, because stepEntry() may be working on it.
    removeAllActionsFromTarget(target);
    entryByTarget_.erase(target);
    entry->target = nullptr;
    needsSettling_ = true;  // the detached entry goes at the end of the next pass
}

void ActionManager::removeAllActions() {
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        removeAllActionsFromTarget(entries_[index]->target);
    }
    // During a pass the marked slots must stay in place, so update() settles them afterwards.
    if (!updating_) {
        removeFinished();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetEntry* entry = findEntry(target);
    if (!entry) {
        return nullptr;
    }
    for (const Slot& slot : entry->slots) {
        if (!slot.removed && slot.action->getTag() == tag) {
            return slot.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* entry = findEntry(target);
    if (!entry) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(entry->slots.begin(), entry->slots.end(),
                                                  [](const Slot& slot) { return !slot.removed; }));
}

void ActionManager::pauseTarget(const Node* target) {
    if (TargetEntry* entry = findEntry(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(const Node* target) {
    if (TargetEntry* entry = findEntry(target)) {
        entry->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetEntry* entry = findEntry(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Goes by index because a step may add an entry and reallocate entries_; the entry itself is
    // on the heap and does not move.
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        TargetEntry& entry = *entries_[index];
        if (entry.target && !entry.paused) {
            stepEntry(entry, dt);
        }
    }
    updating_ = false;
    // The flag is cleared before settling, so a removal made while the dropped actions are
    // released is kept for the next pass.
    if (std::exchange(needsSettling_, false)) {
        removeFinished();
    }
}

void ActionManager::stepEntry(TargetEntry& entry, float dt) {
    // A destroyed target detaches its entry, so an entry's target is alive here.
    const RefPtr<Node> keepAlive = entry.target;
    // The paused flag is read before each slot: an action that pauses its own target also holds
    // back the actions after it in this pass.
    for (std::size_t index = 0; index < entry.slots.size() && !entry.paused; ++index) {
        if (entry.slots[index].removed || !entry.slots[index].armed) {
            continue;
        }
        const RefPtr<Action> action = entry.slots[index].action;
        action->step(dt);
        // The step may have added actions (reallocating the slots) or removed this one.
        if (!entry.slots[index].removed && action->isDone()) {
            remove(entry, index);
        }
    }
}

ActionManager::TargetEntry* ActionManager::findEntry(const Node* target) const {
    const auto found = entryByTarget_.find(target);
    return found == entryByTarget_.end() ? nullptr : found->second;
}

void ActionManager::remove(TargetEntry& entry, std::size_t slotIndex) {
    // Holds the action until stop() returns, since erasing the slot gives up the manager's
    // reference. The slot is marked or erased first, so lookups made from stop() no longer find
    // the action.
    const RefPtr<Action> action = entry.slots[slotIndex].action;
    entry.slots[slotIndex].removed = true;
    needsSettling_ = true;  // an emptied entry goes at the end of the next pass
    if (!updating_) {
        entry.slots.erase(entry.slots.begin() + static_cast<std::ptrdiff_t>(slotIndex));
    }
    action->stop();
}

void ActionManager::removeFinished() {
    // Dropped actions and entries are collected here and released on return, when the lists are
    // consistent again, in case their destructors call the manager.
    std::vector<RefPtr<Action>> dropped;
    std::vector<std::unique_ptr<TargetEntry>> emptied;
    for (auto& entry : entries_) {
        for (Slot& slot : entry->slots) {
            slot.armed = true;
            if (slot.removed) {
                dropped.push_back(std::move(slot.action));
            }
        }
        std::erase_if(entry->slots, [](const Slot& slot) { return slot.removed; });
        if (entry->slots.empty()) {
            // A detached entry has a null target, so this leaves alone any newer entry for a node
            // at the same address.
            entryByTarget_.erase(entry->target);
            emptied.push_back(std::move(entry));
        }
    }
    std::erase(entries_, nullptr);
}

}  // namespace engine

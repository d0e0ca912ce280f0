/*
 * Keeps one list of registered listeners and, for each custom event or touch "began", builds a
 * fresh ordered list of the matching ones that retains them, so callbacks may add or remove
 * listeners while the loop runs. Custom events go out at once; touches wait in a queue until the
 * frame's input step drains it. A listener that claims a touch at its "began" is recorded under
 * the touch id, and the later phases go to those claimers alone. Listeners are removed through
 * removeListenersIf, which keeps the list, the per-node counts and the claims in step.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeVisitor.h"

namespace engine {
namespace {

// Ranks, in draw order, the visible nodes that have listeners.
class ListenedNodeRanker : public NodeVisitor {
public:
    explicit ListenedNodeRanker(const std::unordered_map<const Node*, unsigned>& listenedNodes)
        : listenedNodes_(listenedNodes) {}

    // Only listened nodes use up a number: if A, B and C are drawn in that order and B has no
    // listener, A gets 0 and C gets 1. A node the visit does not reach gets no rank.
    void visitNode(Node& node) override {
        if (listenedNodes_.contains(&node)) {
            ranks_.emplace(&node, nextRank_++);
        }
    }
    const std::unordered_map<const Node*, int>& ranks() const { return ranks_; }

private:
    // Refers to the dispatcher's own counts, so a ranker must not outlive them.
    const std::unordered_map<const Node*, unsigned>& listenedNodes_;
    std::unordered_map<const Node*, int> ranks_;
    int nextRank_ = 0;
};

// The sort is stable, so listeners of equal priority keep the order in which they were added.
template <typename T>
void sortByFixedPriority(std::vector<RefPtr<T>>& listeners) {
    std::stable_sort(listeners.begin(), listeners.end(), [](const auto& a, const auto& b) {
        return a->getFixedPriority() < b->getFixedPriority();
    });
}

// The three groups of a dispatch, each already in its own order, joined.
template <typename T>
std::vector<RefPtr<T>> joinGroups(std::vector<RefPtr<T>> below, std::vector<RefPtr<T>> bound,
                                  std::vector<RefPtr<T>> above) {
    // The bound group is left as it comes, because custom events and touches order it by different
    // rules.
    sortByFixedPriority(below);
    sortByFixedPriority(above);
    below.reserve(below.size() + bound.size() + above.size());
    std::move(bound.begin(), bound.end(), std::back_inserter(below));
    std::move(above.begin(), above.end(), std::back_inserter(below));
    return below;
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

// A listener retained elsewhere outlives the dispatcher, so it is marked unregistered and loses
// its node here, while the members that a re-entrant call needs still exist.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    ENGINE_ASSERT(node != nullptr);
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    ENGINE_ASSERT(priority != 0);
    registerListener(listener, nullptr, priority);
}

// A null node goes with a fixed priority and priority 0 with a node, as the two callers assert;
// the ordering and isListening rely on that. Appending keeps the list in order of addition, which
// settles ties.
void EventDispatcher::registerListener(EventListener* listener, Node* node, int priority) {
    ENGINE_ASSERT(listener != nullptr && !listener->registered_ && listener->isValid());
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    if (node) {
        ++listenerCountByNode_[node];
    }
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener && listener->registered_) {
        removeListenersIf(
            [listener](const EventListener& candidate) { return &candidate == listener; });
    }
}

// The nodes are gathered first, so that a whole subtree costs one pass over the listeners and
// nothing is removed while the tree is being walked.
void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
    std::unordered_set<const Node*> targets;
    collectListenedNodes(node, recursive, targets);
    if (!targets.empty()) {
        // A listener with a fixed priority has a null node, which is never counted and so never
        // among the targets.
        removeListenersIf(
            [&targets](const EventListener& listener) { return targets.contains(listener.node_); });
    }
}

void EventDispatcher::collectListenedNodes(const Node* node, bool recursive,
                                           std::unordered_set<const Node*>& nodes) const {
    if (listenerCountByNode_.contains(node)) {
        nodes.insert(node);
    }
    if (recursive) {
        for (const RefPtr<Node>& child : node->getChildren()) {
            collectListenedNodes(child.get(), true, nodes);
        }
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    removeListenersIf([&eventName](const EventListener& listener) {
        return listener.getType() == EventListener::Type::Custom &&
               static_cast<const EventListenerCustom&>(listener).getEventName() == eventName;
    });
}

void EventDispatcher::removeAllEventListeners() {
    removeListenersIf([](const EventListener&) { return true; });
}

void EventDispatcher::removeListenersIf(
    const std::function<bool(const EventListener&)>& predicate) {
    // Released only at the end: a listener's last release may free nodes whose destructors come
    // back here, and must find the dispatcher consistent.
    Listeners removed;
    // Compacts in place: kept listeners move forward in their old order. With A, B, C and a match
    // on B, C moves to the second slot and the leftover tail is erased.
    auto kept = listeners_.begin();
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (predicate(**it)) {
            detach(**it);
            removed.push_back(std::move(*it));
        } else {
            *kept++ = std::move(*it);
        }
    }
    listeners_.erase(kept, listeners_.end());
    // Claims hold references of their own, so a removed listener would otherwise stay listed until
    // its touch ended. Nothing is freed in this loop, because `removed` still holds each of them.
    for (auto& [touchId, claimers] : claimsByTouch_) {
        std::erase_if(claimers, [](const auto& claimer) { return !claimer->registered_; });
    }
}

// Clearing the registered flag is what keeps a running dispatch from calling the listener, which
// is still in that dispatch's own list. The node's count is erased at zero (2, then 1, then gone),
// so being in the map means having at least one listener.
void EventDispatcher::detach(EventListener& listener) {
    listener.registered_ = false;
    if (const Node* node = std::exchange(listener.node_, nullptr)) {
        const auto count = listenerCountByNode_.find(node);
        if (--count->second == 0) {
            listenerCountByNode_.erase(count);
        }
    }
}

bool EventDispatcher::hasEventListenersForTarget(const Node* node) const {
    return listenerCountByNode_.contains(node);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName,
                                          const std::string& payload) {
    EventCustom event(eventName, payload);
    dispatchEvent(event);
}

void EventDispatcher::dispatchEvent(EventCustom& event) {
    if (!enabled_) {
        return;
    }
    notifyObservers(event);
    // The list holds its references until the loop ends, so a listener removed by an earlier
    // callback is still a live object when isListening turns it down.
    for (const RefPtr<EventListener>& listener : orderedCustomListeners(event.getEventName())) {
        if (!listener->isListening()) {
            continue;
        }
        // The callback may remove its own listener, which nulls the listener's node, or drop the
        // node itself; this reference keeps the current target valid until it is cleared.
        const RefPtr<Node> keepAlive = listener->node_;
        event.currentTarget_ = keepAlive.get();
        static_cast<EventListenerCustom&>(*listener).invoke(event);
        event.currentTarget_ = nullptr;
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::notifyObservers(const EventCustom& event) {
    // Working from a copy of the ids, observers added during the calls wait for the next event,
    // and removed ones are simply not found.
    std::vector<int> ids;
    ids.reserve(observers_.size());
    for (const auto& [id, observer] : observers_) {
        ids.push_back(id);
    }
    // An observer may remove itself or another one while being called.
    for (const int id : ids) {
        const auto found = std::find_if(observers_.begin(), observers_.end(),
                                        [id](const auto& entry) { return entry.first == id; });
        if (found != observers_.end()) {
            // Copied, because an observer that removes itself would otherwise destroy the function
            // being run.
            const CustomEventObserver observer = found->second;
            observer(event);
        }
    }
}

EventDispatcher::Listeners EventDispatcher::orderedCustomListeners(
    const std::string& eventName) const {
    Listeners below;
    Listeners bound;
    Listeners above;
    for (const RefPtr<EventListener>& listener : listeners_) {
        if (listener->getType() != EventListener::Type::Custom ||
            static_cast<const EventListenerCustom&>(*listener).getEventName() != eventName) {
            continue;
        }
        // Listeners added with priorities 5, node-bound, -1 and -3 split into (-1, -3),
        // (node-bound) and (5), and come out as -3, -1, node-bound, 5.
        const int priority = listener->getFixedPriority();
        (priority < 0 ? below : priority == 0 ? bound : above).push_back(listener);
    }
    return joinGroups(std::move(below), std::move(bound), std::move(above));
}

int EventDispatcher::addCustomEventObserver(CustomEventObserver observer) {
    // Removal does not give an id back, so a stale id does not match an observer added later.
    const int id = nextObserverId_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void EventDispatcher::removeCustomEventObserver(int observerId) {
    std::erase_if(observers_,
                  [observerId](const auto& entry) { return entry.first == observerId; });
}

// Samples are accepted even while the dispatcher is disabled; whether they are delivered is
// decided when the queue is drained.
void EventDispatcher::queueTouch(TouchPhase phase, int id, const Vec2& location) {
    touchQueue_.push(phase, id, location);
}

void EventDispatcher::dispatchQueuedTouches(Node* scene) {
    // A touch callback may replace the running scene; this reference keeps the old one alive for
    // the rest of the drain, since every sample in it is matched against the same scene.
    const RefPtr<Node> keepAlive = scene;
    touchQueue_.drain([this, scene](EventTouch& event) { dispatchTouchEvent(event, scene); });
}

// The pointers are not retained, so use them before the listeners can be removed.
std::vector<const EventListener*> EventDispatcher::getTouchClaimers(int touchId) const {
    std::vector<const EventListener*> claimers;
    if (const auto found = claimsByTouch_.find(touchId); found != claimsByTouch_.end()) {
        for (const RefPtr<EventListenerTouchOneByOne>& listener : found->second) {
            claimers.push_back(listener.get());
        }
    }
    return claimers;
}

void EventDispatcher::dispatchTouchEvent(EventTouch& event, Node* scene) {
    // While disabled, an end or cancel still erases the claims, so that a later touch with the
    // same id does not inherit them. A move leaves them, so the touch carries on if the dispatcher
    // is enabled again before it ends.
    if (!enabled_) {
        if (event.getPhase() == TouchPhase::Ended || event.getPhase() == TouchPhase::Cancelled) {
            claimsByTouch_.erase(event.getTouch().getId());
        }
        return;
    }
    if (event.getPhase() == TouchPhase::Began) {
        dispatchTouchBegan(event, scene);
    } else {
        dispatchToClaimers(event);
    }
}

void EventDispatcher::dispatchTouchBegan(EventTouch& event, Node* scene) {
    Touch& touch = event.getTouch();
    for (const RefPtr<EventListenerTouchOneByOne>& listener : orderedTouchListeners(scene)) {
        if (!listener->isListening()) {
            continue;
        }
        const RefPtr<Node> keepAlive = listener->node_;
        event.currentTarget_ = keepAlive.get();
        const bool claimed = listener->touchBegan(touch, event);
        event.currentTarget_ = nullptr;
        if (claimed) {
            // The callback may have removed its own listener; recording it then would leave a
            // claim by an unregistered one.
            if (listener->registered_) {
                claimsByTouch_[touch.getId()].push_back(listener);
            }
            // Swallowing needs a claim: a listener that declines lets the touch go on to the next
            // one, whereas a stopped event ends the loop either way.
            if (listener->isSwallowTouches()) {
                break;
            }
        }
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::dispatchToClaimers(EventTouch& event) {
    Touch& touch = event.getTouch();
    const auto found = claimsByTouch_.find(touch.getId());
    if (found == claimsByTouch_.end()) {
        return;
    }
    // Copied, because a callback that removes a listener edits the stored claims during the loop.
    TouchListeners claimers = found->second;
    // An end or cancel finishes the touch, so its claims go before the callbacks run, and
    // getTouchClaimers already returns none inside them.
    if (event.getPhase() != TouchPhase::Moved) {
        claimsByTouch_.erase(found);
    }
    for (const RefPtr<EventListenerTouchOneByOne>& listener : claimers) {
        if (!listener->isListening()) {
            continue;
        }
        const RefPtr<Node> keepAlive = listener->node_;
        event.currentTarget_ = keepAlive.get();
        listener->touchContinued(touch, event);
        event.currentTarget_ = nullptr;
        if (event.isStopped()) {
            break;
        }
    }
}

EventDispatcher::TouchListeners EventDispatcher::orderedTouchListeners(Node* scene) const {
    ListenedNodeRanker ranker(listenerCountByNode_);
    // Without a scene the ranks stay empty, which leaves out the node-bound listeners below; those
    // with a fixed priority are still asked.
    if (scene && !listenerCountByNode_.empty()) {
        scene->visit(ranker);
    }
    TouchListeners below;
    std::vector<std::pair<int, RefPtr<EventListenerTouchOneByOne>>> bound;
    TouchListeners above;
    for (const RefPtr<EventListener>& listener : listeners_) {
        if (listener->getType() != EventListener::Type::TouchOneByOne) {
            continue;
        }
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
        const int priority = listener->getFixedPriority();
        if (priority < 0) {
            below.emplace_back(touchListener);
        } else if (priority > 0) {
            above.emplace_back(touchListener);
        } else if (const auto rank = ranker.ranks().find(listener->node_);
                   rank != ranker.ranks().end()) {
            bound.emplace_back(rank->second, touchListener);
        }
    }
    // Drawn last is asked first; listeners of one node in the order they were added.
    std::stable_sort(bound.begin(), bound.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // With a background ranked 0 and a button over it ranked 1, the button's listeners come first.
    // The ranks have then served their purpose and are dropped.
    TouchListeners topFirst;
    topFirst.reserve(bound.size());
    for (auto& [rank, listener] : bound) {
        topFirst.push_back(std::move(listener));
    }
    return joinGroups(std::move(below), std::move(topFirst), std::move(above));
}

}  // namespace engine

#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/event/EventListener.h"
#include "engine/event/TouchQueue.h"

namespace engine {

class EventCustom;
class EventListenerTouchOneByOne;
class EventTouch;
class Node;

// Delivers custom events and touches to the registered listeners, in this order: fixed
// priorities below zero (lowest first), then listeners bound to nodes, then fixed priorities
// above zero. For touches the node drawn on top is asked first (draw order of the running
// scene; hidden subtrees hear no touch); custom events reach node-bound listeners in the order
// they were added. Listeners added during a dispatch first hear the next event; listeners
// removed during a dispatch are not called again and are freed once it is over. Owned by the
// Director; main thread only.
class EventDispatcher {
public:
    using CustomEventObserver = std::function<void(const EventCustom& event)>;

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener hears while `node` is running and not paused, and goes with the node's
    // cleanup. Retains the listener until it is removed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0, the place of the node-bound listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    // The listeners bound to `node`, and with `recursive` those bound to its descendants.
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    bool hasEventListenersForTarget(const Node* node) const;

    void dispatchCustomEvent(const std::string& eventName, const std::string& payload = {});
    void dispatchEvent(EventCustom& event);
    // Observers see every custom event dispatched, before its listeners (event recorders).
    int addCustomEventObserver(CustomEventObserver observer);
    void removeCustomEventObserver(int observerId);

    // Queues a touch sample for the next input step of the frame.
    void queueTouch(TouchPhase phase, int id, const Vec2& location);
    // The frame's input step: delivers the queued samples, asking the nodes of `scene` (may be
    // null) in their draw order.
    void dispatchQueuedTouches(Node* scene);
    // The listeners that claimed the touch `touchId` at its "began", while it is down (none once
    // it ended or when nobody claimed it); test harnesses tell a tap that hit nothing by it.
    std::vector<const EventListener*> getTouchClaimers(int touchId) const;

    // A disabled dispatcher delivers nothing; queued touches are dropped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    using Listeners = std::vector<RefPtr<EventListener>>;
    using TouchListeners = std::vector<RefPtr<EventListenerTouchOneByOne>>;

    void registerListener(EventListener* listener, Node* node, int priority);
    void removeListenersIf(const std::function<bool(const EventListener&)>& predicate);
    void detach(EventListener& listener);
    void collectListenedNodes(const Node* node, bool recursive,
                              std::unordered_set<const Node*>& nodes) const;
    void notifyObservers(const EventCustom& event);

    Listeners orderedCustomListeners(const std::string& eventName) const;
    TouchListeners orderedTouchListeners(Node* scene) const;
    void dispatchTouchEvent(EventTouch& event, Node* scene);
    void dispatchTouchBegan(EventTouch& event, Node* scene);
    void dispatchToClaimers(EventTouch& event);

    Listeners listeners_;  // in the order they were added
    std::unordered_map<const Node*, unsigned> listenerCountByNode_;
    // The listeners that claimed each touch that is down, in the order they were asked.
    std::unordered_map<int, TouchListeners> claimsByTouch_;
    std::vector<std::pair<int, CustomEventObserver>> observers_;
    int nextObserverId_ = 1;
    TouchQueue touchQueue_;
    bool enabled_ = true;
};

}  // namespace engine

/*
 * Checks delivery of named events: who hears them, in which order, and what happens when listeners
 * are added or removed or events are sent during a dispatch. Listeners append their label and the
 * payload to a shared log, so one comparison covers both recipients and order. They are either
 * bound to a node, which must be running and not paused, or registered with a fixed priority.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using engine::EventCustom;
using engine::EventDispatcher;
using engine::EventListenerCustom;
using engine::Node;
using engine::Scene;

// Listeners that log "label=payload" for each event they hear.
class CustomEventTest : public ::testing::Test {
protected:
    CustomEventTest() {
        scene = harness.runScene(Scene::create());
        node = Node::create();
        scene->addChild(node);
    }

    // Uses the dispatcher of the harness's director, the one that the nodes in its scene work
    // with.
    EventDispatcher& dispatcher() { return harness.director().getEventDispatcher(); }

    // Only builds the listener, so that a test can choose how to register it; nothing is heard
    // until it is added to the dispatcher. The label is captured by value because the callback
    // outlives this call.
    EventListenerCustom* logger(const std::string& eventName, const std::string& label) {
        return EventListenerCustom::create(eventName, [this, label](EventCustom& event) {
            log.push_back(label + "=" + event.getPayload());
        });
    }
    // Shortcut for the common case: builds a logging listener and binds it to the target node.
    EventListenerCustom* listen(Node* target, const std::string& eventName,
                                const std::string& label) {
        EventListenerCustom* listener = logger(eventName, label);
        dispatcher().addEventListenerWithSceneGraphPriority(listener, target);
        return listener;
    }

    engine::testing::Harness harness;
    Scene* scene = nullptr;
    Node* node = nullptr;
    std::vector<std::string> log;
};

TEST_F(CustomEventTest, ListenersHearTheirNameWithThePayload) {
    listen(node, "CoinChange", "coins");
    listen(node, "ExpChange", "exp");
    dispatcher().dispatchCustomEvent("ExpChange", "2");
    dispatcher().dispatchCustomEvent("CoinChange");
    dispatcher().dispatchCustomEvent("InfoLoad", "ignored");
    // An event sent without a payload arrives with empty text, hence "coins=". The name nobody
    // listens for is dropped without an effect.
    EXPECT_EQ(log, (std::vector<std::string>{"exp=2", "coins="}));
}

TEST_F(CustomEventTest, FixedPrioritiesSurroundTheNodeBoundListenersInTheirOrder) {
    Node* other = Node::create();
    scene->addChild(other, -1);  // drawing order does not matter for custom events
    dispatcher().addEventListenerWithFixedPriority(logger("E", "+2"), 2);
    listen(node, "E", "node");
    dispatcher().addEventListenerWithFixedPriority(logger("E", "-1"), -1);
    dispatcher().addEventListenerWithFixedPriority(logger("E", "+1"), 1);
    listen(other, "E", "other");
    dispatcher().addEventListenerWithFixedPriority(logger("E", "-2"), -2);
    dispatcher().dispatchCustomEvent("E", "x");
    // Negative priorities run first in ascending order, then the node-bound listeners in the order
    // they were added, then the positive ones ascending. Registration is shuffled so that the
    // fixed priorities cannot come out right by accident.
    EXPECT_EQ(log, (std::vector<std::string>{"-2=x", "-1=x", "node=x", "other=x", "+1=x", "+2=x"}));
}

TEST_F(CustomEventTest, StoppingPropagationSkipsTheRest) {
    Node* target = nullptr;
    dispatcher().addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("E",
                                    [&](EventCustom& event) {
                                        // For a node-bound listener the current target is the node
                                        // it was registered with.
                                        target = event.getCurrentTarget();
                                        event.stopPropagation();
                                    }),
        node);
    dispatcher().addEventListenerWithFixedPriority(logger("E", "after"), 1);
    dispatcher().dispatchCustomEvent("E");
    EXPECT_EQ(target, node);
    // The priority 1 listener would run after the node-bound one, so stopping there keeps it from
    // being called.
    EXPECT_TRUE(log.empty());
}

TEST_F(CustomEventTest, OnlyARunningUnpausedNodeHears) {
    listen(node, "E", "node");
    // A listener may be bound to a node outside the scene; it stays silent for all three events.
    listen(Node::create(), "E", "detached");
    node->pause();
    dispatcher().dispatchCustomEvent("E", "paused");
    node->resume();
    dispatcher().dispatchCustomEvent("E", "resumed");
    // Removal without cleanup keeps the node's set-up, yet the listener is silent because the node
    // no longer runs.
    node->removeFromParentAndCleanup(false);
    // Events missed while paused or removed are not delivered later: of the three payloads only
    // "resumed" reaches the log.
    dispatcher().dispatchCustomEvent("E", "removed");
    EXPECT_EQ(log, (std::vector<std::string>{"node=resumed"}));
}

TEST_F(CustomEventTest, ChangesDuringADispatchTakeEffectSafely) {
    EventListenerCustom* removedByFirst = logger("E", "removed");
    dispatcher().addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("E",
                                    [&](EventCustom& event) {
                                        log.push_back("first=" + event.getPayload());
                                        // Removes a listener that the current dispatch has not
                                        // reached yet, so it must be skipped. The one added on the
                                        // next line must wait for a later dispatch.
                                        dispatcher().removeEventListener(removedByFirst);
                                        listen(node, "E", "added");
                                    }),
        node);
    // Registered after the removing listener, so it would be next in line for the first event.
    dispatcher().addEventListenerWithSceneGraphPriority(removedByFirst, node);
    dispatcher().dispatchCustomEvent("E", "1");
    EXPECT_EQ(log, (std::vector<std::string>{"first=1"}));
    // Clears both the first listener and the one it added; otherwise they would log the second
    // event as well.
    dispatcher().removeCustomEventListeners("E");
    listen(node, "E", "fresh");
    dispatcher().dispatchCustomEvent("E", "2");
    EXPECT_EQ(log, (std::vector<std::string>{"first=1", "fresh=2"}));
}

TEST_F(CustomEventTest, ADispatchInsideAListenerReachesTheListenersAddedSoFar) {
    dispatcher().addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("Outer",
                                    [&](EventCustom&) {
                                        // The listener is added for another name than the one
                                        // being dispatched, so the nested dispatch that follows
                                        // already finds it. A listener added under the name in
                                        // progress has to wait, as the previous test shows.
                                        listen(node, "Inner", "inner");
                                        dispatcher().dispatchCustomEvent("Inner", "nested");
                                    }),
        node);
    dispatcher().dispatchCustomEvent("Outer");
    EXPECT_EQ(log, (std::vector<std::string>{"inner=nested"}));
}

TEST_F(CustomEventTest, RemovingByNameLeavesTheOtherNames) {
    listen(node, "A", "a1");
    dispatcher().addEventListenerWithFixedPriority(logger("A", "a2"), 1);
    listen(node, "B", "b");
    // Takes away both kinds of registration for the name, the node-bound a1 and the fixed-priority
    // a2.
    dispatcher().removeCustomEventListeners("A");
    dispatcher().dispatchCustomEvent("A");
    dispatcher().dispatchCustomEvent("B");
    EXPECT_EQ(log, (std::vector<std::string>{"b="}));
}

TEST_F(CustomEventTest, ADisabledDispatcherDeliversNothing) {
    listen(node, "E", "node");
    dispatcher().setEnabled(false);
    dispatcher().dispatchCustomEvent("E", "off");
    dispatcher().setEnabled(true);
    dispatcher().dispatchCustomEvent("E", "on");
    // The event sent while disabled is lost, not queued: enabling again does not bring back "off".
    EXPECT_EQ(log, (std::vector<std::string>{"node=on"}));
}

}  // namespace

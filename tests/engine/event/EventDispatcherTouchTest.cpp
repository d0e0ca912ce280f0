/*
 * Checks the order in which touch listeners are asked about a new touch, who hears its later
 * phases, and what happens when listeners or nodes change before or during a dispatch. The fixture
 * runs a scene in a harness, puts nodes under it and registers listeners that append to one shared
 * log. The tests drive simulated presses, moves and releases through the harness, then compare the
 * log, whose order is the order of the calls. Tests about lifetime first step a frame, so that the
 * autorelease pool no longer holds the new objects.
 */
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using engine::EventDispatcher;
using engine::EventListenerTouchOneByOne;
using engine::EventTouch;
using engine::Node;
using engine::RefPtr;
using engine::Scene;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// newly added phase. The "?" is reached only by a value that matches none of the cases.
const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "?";
}

// Listeners that log "name:phase" for every call, on nodes that cover the whole window so that
// every touch lies on all of them.
class TouchDispatchTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the harness is ready and the nullptr
    // default of scene can no longer overwrite the value stored here.
    TouchDispatchTest() { scene = harness.runScene(Scene::create()); }

    EventDispatcher& dispatcher() { return harness.director().getEventDispatcher(); }

    // The returned pointer is borrowed. Once the pool has let go, the parent keeps the node alive,
    // so a test that removes the node and still needs it must hold a RefPtr.
    Node* addNode(Node* parent, const std::string& name, int localZOrder = 0) {
        Node* node = Node::create();
        node->setContentSize({1366.0f, 768.0f});
        parent->addChild(node, localZOrder, name);
        return node;
    }

    // The value returned from the began callback decides whether the listener claims the touch.
    // With the default of false a tap logs only "name:began"; with claims set it logs "name:began"
    // and "name:ended".
    EventListenerTouchOneByOne* makeListener(const std::string& name, bool claims = false,
                                             bool swallows = false) {
        EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->setOnTouchBegan([this, name, claims](Touch&, EventTouch&) {
            log.push_back(name + ":began");
            return claims;
        });
        // One callback serves the three later phases by reading the phase from the event. It
        // captures the name by value, because the listener outlives this call.
        const auto logPhase = [this, name](Touch&, EventTouch& event) {
            log.push_back(name + ":" + phaseName(event.getPhase()));
        };
        listener->setOnTouchMoved(logPhase);
        listener->setOnTouchEnded(logPhase);
        listener->setOnTouchCancelled(logPhase);
        return listener;
    }

    // Registers the listener at once, so its place in the order follows from where the node is
    // drawn. The dispatcher keeps the listener; the returned pointer is for later removal or
    // switching off.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims = false,
                                       bool swallows = false) {
        EventListenerTouchOneByOne* listener = makeListener(name, claims, swallows);
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Lies inside the 1366 by 768 nodes, and so does the farthest drag in these tests, which ends
    // at (130, 160).
    const Vec2 point{100.0f, 100.0f};
    engine::testing::Harness harness;
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

// Each case builds a small tree and taps once. All listeners decline, so none stops the others and
// the log shows the complete order, which is the reverse of the drawing order.
TEST_F(TouchDispatchTest, TheNodeDrawnOnTopIsAskedFirst) {
    struct NodeSpec {
        std::string name;
        std::string parent;  // empty: the scene
        int localZOrder = 0;
        bool visible = true;
    };
    struct Case {
        std::string label;
        std::vector<NodeSpec> nodes;  // parents before children; each node has a listener
        std::vector<std::string> expected;
    };
    // In the case with A at z-order 1 and B at 0, B1's own z-order of 5 counts only among the
    // children of B. The whole subtree of B is therefore drawn first, and the order of asking is
    // A1, A, B1, B.
    const Case cases[] = {
        {"a later sibling is drawn above", {{"A", ""}, {"B", ""}}, {"B", "A"}},
        {"a higher z-order wins over insertion", {{"A", "", 2}, {"B", "", 1}}, {"A", "B"}},
        {"a child is drawn above its parent", {{"P", ""}, {"C", "P"}}, {"C", "P"}},
        {"a child below z-order 0 is drawn under its parent",
         {{"P", ""}, {"C", "P", -1}},
         {"P", "C"}},
        {"tree order: the last subtree is on top",
         {{"P", ""}, {"C1", "P"}, {"C2", "P"}, {"Q", ""}},
         {"Q", "C2", "C1", "P"}},
        {"a subtree stays under a sibling with a higher z-order",
         {{"A", "", 1}, {"A1", "A"}, {"B", ""}, {"B1", "B", 5}},
         {"A1", "A", "B1", "B"}},
        {"a hidden subtree is not asked", {{"A", "", 1, false}, {"A1", "A"}, {"B", ""}}, {"B"}},
    };
    for (const Case& testCase : cases) {
        // A new running scene for each case keeps the nodes and listeners of the previous case out
        // of the log.
        scene = harness.runScene(Scene::create());
        std::unordered_map<std::string, Node*> nodes;
        for (const NodeSpec& wanted : testCase.nodes) {
            // The lookup with at() throws if a named parent has not been built yet, which is why a
            // case lists parents before their children.
            Node* parent = wanted.parent.empty() ? scene : nodes.at(wanted.parent);
            Node* node = addNode(parent, wanted.name, wanted.localZOrder);
            node->setVisible(wanted.visible);
            listen(node, wanted.name);
            nodes[wanted.name] = node;
        }
        // The log belongs to the fixture and still holds the calls of the previous case.
        log.clear();
        harness.tap(point);
        std::vector<std::string> expected;
        for (const std::string& name : testCase.expected) {
            expected.push_back(name + ":began");
        }
        EXPECT_EQ(log, expected) << testCase.label;
    }
}

// Negative priorities come before the scene graph and positive ones after it, each group in
// ascending order. Equal priorities keep their order of registration, so F+1a precedes F+1b.
TEST_F(TouchDispatchTest, FixedPrioritiesSurroundTheSceneGraph) {
    const std::pair<const char*, int> fixed[] = {
        {"F+3", 3}, {"F-1", -1}, {"F+1a", 1}, {"F-5", -5}, {"F+1b", 1}};
    // The listeners are registered in an order that differs from the expected one, so the test
    // passes only if the dispatcher sorts them.
    for (const auto& [name, priority] : fixed) {
        dispatcher().addEventListenerWithFixedPriority(makeListener(name), priority);
    }
    listen(addNode(scene, "A"), "A");
    listen(addNode(scene, "B"), "B");
    harness.tap(point);
    EXPECT_EQ(log, (std::vector<std::string>{"F-5:began", "F-1:began", "B:began", "A:began",
                                             "F+1a:began", "F+1b:began", "F+3:began"}));
}

// Swallowing takes effect only together with a claim. In the third case the top listener swallows
// but declines, so the bottom one is still asked and alone hears the end.
TEST_F(TouchDispatchTest, SwallowingAClaimedTouchHidesItFromTheListenersBelow) {
    struct Case {
        bool topClaims;
        bool topSwallows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, true, {"top:began", "top:ended"}},
        {true, false, {"top:began", "bottom:began", "top:ended", "bottom:ended"}},
        {false, true, {"top:began", "bottom:began", "bottom:ended"}},
    };
    for (const Case& testCase : cases) {
        scene = harness.runScene(Scene::create());
        // The bottom node is added first, so its later sibling is drawn above it and asked before
        // it.
        listen(addNode(scene, "bottom"), "bottom", true);
        listen(addNode(scene, "top"), "top", testCase.topClaims, testCase.topSwallows);
        log.clear();
        harness.tap(point);
        EXPECT_EQ(log, testCase.expected)
            << "claims " << testCase.topClaims << ", swallows " << testCase.topSwallows;
    }
}

// A refusal holds for one touch only: the middle listener misses the move and the end of the first
// touch, yet is asked again when the second one begins.
TEST_F(TouchDispatchTest, OnlyTheClaimersHearTheRestOfTheTouch) {
    listen(addNode(scene, "bottom"), "bottom", true);
    listen(addNode(scene, "middle"), "middle", false);
    listen(addNode(scene, "top"), "top", true);
    // A single step makes the drag one began, one moved and one ended. The press and cancel that
    // follow form a second, separate touch.
    harness.drag(point, point + Vec2{10.0f, 0.0f}, 1);
    harness.press(point);
    harness.cancelTouch();
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "middle:began", "bottom:began",
                                             "top:moved", "bottom:moved", "top:ended",
                                             "bottom:ended", "top:began", "middle:began",
                                             "bottom:began", "top:cancelled", "bottom:cancelled"}));
}

// The three steps split the way of (30, 60) into moves of (10, 20) each. The delta is thus
// measured from the previous sample, while the start location stays at the point of the press.
TEST_F(TouchDispatchTest, TheTouchCarriesItsHistoryAndTheCurrentTarget) {
    Node* node = addNode(scene, "A");
    std::vector<Vec2> deltas;
    Node* target = nullptr;
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setOnTouchBegan([&](Touch&, EventTouch& event) {
        target = event.getCurrentTarget();
        // The touch must be claimed here, or the moved and ended callbacks would not be called.
        return true;
    });
    listener->setOnTouchMoved(
        [&](Touch& touch, EventTouch&) { deltas.push_back(touch.getDelta()); });
    listener->setOnTouchEnded([&](Touch& touch, EventTouch&) {
        EXPECT_EQ(touch.getStartLocation(), point);
        EXPECT_EQ(touch.getLocation(), (point + Vec2{30.0f, 60.0f}));
    });
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    harness.drag(point, point + Vec2{30.0f, 60.0f}, 3);
    EXPECT_EQ(target, node);
    EXPECT_EQ(deltas, (std::vector<Vec2>(3, Vec2{10.0f, 20.0f})));
}

TEST_F(TouchDispatchTest, AListenerGoesAwayWithItsNodesCleanup) {
    Node* parent = addNode(scene, "parent");
    // The test holds its own reference, so the listener can still be examined after the dispatcher
    // has dropped it.
    const RefPtr<EventListenerTouchOneByOne> listener = listen(addNode(parent, "child"), "child");
    harness.stepFrames(1);  // the pool lets go of the new listener
    // Only the parent is removed, but the cleanup reaches its descendants, so the listener on the
    // child is unregistered too.
    parent->removeFromParent();
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getSceneGraphNode(), nullptr);
    EXPECT_EQ(listener->referenceCount(), 1u);  // only this test holds it now
    harness.tap(point);
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchDispatchTest, RemovalWithoutCleanupKeepsTheListenerForTheNextParent) {
    // The reference held here keeps the node alive while it has no parent.
    const RefPtr<Node> node = addNode(scene, "A");
    listen(node.get(), "A");
    // Without cleanup the listener stays registered but is not asked while its node is outside the
    // running scene. Adding the node again is enough to make it heard.
    node->removeFromParentAndCleanup(false);
    harness.tap(point);
    EXPECT_TRUE(log.empty());
    scene->addChild(node.get());
    harness.tap(point);
    EXPECT_EQ(log, (std::vector<std::string>{"A:began"}));
}

TEST_F(TouchDispatchTest, ADestroyedNodeTakesItsListenersAlong) {
    RefPtr<EventListenerTouchOneByOne> listener;
    {
        // The node never gets a parent, so this reference is the last one after the frame step,
        // and the node is destroyed at the end of the block.
        const RefPtr<Node> node = Node::create();
        listener = listen(node.get(), "A");
        // Until a frame has passed the pool also holds the node, which would then survive the
        // block and keep its listener registered.
        harness.stepFrames(1);
    }
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getSceneGraphNode(), nullptr);
}

// Two reasons for silence are checked side by side. Resuming brings back the paused listener
// without a new registration, while the node without a parent stays silent in both taps.
TEST_F(TouchDispatchTest, APausedOrDetachedNodeHearsNothing) {
    Node* paused = addNode(scene, "paused");
    listen(paused, "paused");
    listen(Node::create(), "detached");
    paused->pause();
    harness.tap(point);
    EXPECT_TRUE(log.empty());
    paused->resume();
    harness.tap(point);
    EXPECT_EQ(log, (std::vector<std::string>{"paused:began"}));
}

TEST_F(TouchDispatchTest, AListenerRemovingItselfIsNotCalledAgainAndFreedAfterTheDispatch) {
    Node* node = addNode(scene, "A");
    // The callback captures this shared pointer, so the weak one beside it expires when the
    // callback is destroyed, which shows when the listener is freed.
    auto probe = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = probe;
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    bool aliveDuringDispatch = false;
    listener->setOnTouchBegan(
        [this, listener, probe, &watch, &aliveDuringDispatch](Touch&, EventTouch&) {
            ++*probe;
            // The callback is still running here and uses its captures afterwards, so the
            // dispatcher must keep the listener alive until the call returns.
            dispatcher().removeEventListener(listener);
            aliveDuringDispatch = !watch.expired();
            // The claim comes from a listener that is already removed, so the ended callback must
            // not follow.
            return true;
        });
    listener->setOnTouchEnded([this](Touch&, EventTouch&) { log.push_back("ended"); });
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    // Gives up the test's own share, which leaves the one inside the callback to keep the value
    // alive.
    probe.reset();
    harness.stepFrames(1);  // the dispatcher is the only owner now
    harness.tap(point);
    harness.tap(point);
    EXPECT_TRUE(aliveDuringDispatch);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchDispatchTest, AListenerRemovedByAnotherDuringTheDispatchIsSkipped) {
    EventListenerTouchOneByOne* bottom = listen(addNode(scene, "bottom"), "bottom");
    EventListenerTouchOneByOne* top = EventListenerTouchOneByOne::create();
    // The top listener is asked first and removes one that is still due in the same dispatch, so
    // an order fixed beforehand must be checked again before each call.
    top->setOnTouchBegan([this, bottom](Touch&, EventTouch&) {
        log.push_back("top:began");
        dispatcher().removeEventListener(bottom);
        return false;
    });
    dispatcher().addEventListenerWithSceneGraphPriority(top, addNode(scene, "top"));
    harness.tap(point);
    EXPECT_EQ(log, (std::vector<std::string>{"top:began"}));
}

TEST_F(TouchDispatchTest, AListenerRemovingItsOwnNodeFinishesSafely) {
    listen(addNode(scene, "bottom"), "bottom");
    Node* node = addNode(scene, "top");
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setOnTouchBegan([this](Touch&, EventTouch& event) {
        Node* self = event.getCurrentTarget();
        // The node is still used on the next line, so something in the dispatch has to hold it
        // until the callback returns.
        self->removeFromParent();  // the scene held the only reference
        log.push_back(self->getName() + ":removed");
        return false;
    });
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    // Makes the pool drop the node, so that the removal in the callback really gives up its last
    // lasting reference.
    harness.stepFrames(1);
    harness.tap(point);
    harness.tap(point);
    // The first tap goes on to the bottom listener after the removal. The second finds only the
    // bottom one left.
    EXPECT_EQ(log, (std::vector<std::string>{"top:removed", "bottom:began", "bottom:began"}));
}

TEST_F(TouchDispatchTest, AListenerAddedDuringTheDispatchStartsWithTheNextTouch) {
    Node* node = addNode(scene, "A");
    EventListenerTouchOneByOne* adder = EventListenerTouchOneByOne::create();
    adder->setOnTouchBegan([this](Touch&, EventTouch&) {
        // The check makes the callback add a listener on the first tap only; a second one would
        // log the later touch twice.
        if (!dispatcher().hasEventListenersForTarget(scene)) {
            listen(scene, "added", true);
        }
        log.push_back("adder:began");
        return false;
    });
    dispatcher().addEventListenerWithSceneGraphPriority(adder, node);
    harness.tap(point);
    harness.tap(point);
    // The first tap logs only the adder. On the second, the adder's node is drawn above the scene
    // and asked first, then the added listener claims the touch and hears its end.
    EXPECT_EQ(log, (std::vector<std::string>{"adder:began", "adder:began", "added:began",
                                             "added:ended"}));
}

TEST_F(TouchDispatchTest, AClaimerRemovedDuringTheTouchHearsNoMore) {
    EventListenerTouchOneByOne* claimer = listen(addNode(scene, "A"), "A", true);
    harness.press(point);
    // The listener has already claimed the touch, so removal must also take it off the list of
    // those who receive the move and the end.
    dispatcher().removeEventListener(claimer);
    harness.moveTouch(point + Vec2{5.0f, 5.0f});
    harness.release();
    EXPECT_EQ(log, (std::vector<std::string>{"A:began"}));
}

// Of the three taps, the first meets a disabled dispatcher and the second a disabled listener, so
// the one logged pair comes from the third. Switching off does not unregister the listener.
TEST_F(TouchDispatchTest, ADisabledDispatcherOrListenerDeliversNothing) {
    EventListenerTouchOneByOne* listener = listen(addNode(scene, "A"), "A", true);
    dispatcher().setEnabled(false);
    harness.tap(point);
    dispatcher().setEnabled(true);
    listener->setEnabled(false);
    harness.tap(point);
    listener->setEnabled(true);
    harness.tap(point);
    EXPECT_EQ(log, (std::vector<std::string>{"A:began", "A:ended"}));
}

TEST_F(TouchDispatchTest, RemovingTheListenersOfATargetCanIncludeItsDescendants) {
    Node* parent = addNode(scene, "parent");
    listen(parent, "parent");
    listen(addNode(parent, "child"), "child");
    dispatcher().removeEventListenersForTarget(parent);
    harness.tap(point);
    EXPECT_EQ(log, (std::vector<std::string>{"child:began"}));
    // The flag extends the removal to the child. The log is not cleared, so a size that stays at 1
    // shows that the second tap reached nobody.
    dispatcher().removeEventListenersForTarget(parent, true);
    harness.tap(point);
    EXPECT_EQ(log.size(), 1u);
}

// The harness's touch has id 0. Its claimers are listed in the order they were asked, without
// those that declined, and a removal during the touch shortens the list at once.
TEST_F(TouchDispatchTest, TheClaimersOfATouchAreKnownWhileItIsDown) {
    listen(addNode(scene, "declines"), "declines");
    EXPECT_TRUE(dispatcher().getTouchClaimers(0).empty());
    harness.press(point);
    EXPECT_TRUE(dispatcher().getTouchClaimers(0).empty());
    harness.release();

    EventListenerTouchOneByOne* bottom = listen(addNode(scene, "bottom"), "bottom", true);
    // Neither listener swallows, so the claim of the top one does not keep the bottom one from
    // claiming as well.
    EventListenerTouchOneByOne* top = listen(addNode(scene, "top"), "top", true);
    harness.press(point);
    EXPECT_EQ(dispatcher().getTouchClaimers(0),
              (std::vector<const engine::EventListener*>{top, bottom}));
    EXPECT_TRUE(dispatcher().getTouchClaimers(1).empty());
    dispatcher().removeEventListener(top);
    EXPECT_EQ(dispatcher().getTouchClaimers(0),
              (std::vector<const engine::EventListener*>{bottom}));
    harness.release();
    EXPECT_TRUE(dispatcher().getTouchClaimers(0).empty());
}

}  // namespace

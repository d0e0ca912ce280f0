/*
 * Checks how node actions are scheduled, stopped, paused and dropped, by stepping a harness frame
 * by frame and comparing positions and entry counts. The expected positions rest on 60 frames to
 * the second: a move of 60 units in one second covers one unit a frame. The later tests turn to
 * lifetime, where a destroyed node must leave nothing behind under its address, even when another
 * node takes that address.
 */
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Place.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

// The node sits in the running scene, so its actions advance with the frames. Both pointers are
// plain: the node lives through its parent, and a test that removes it must hold its own
// reference.
class ActionManagerTest : public ::testing::Test {
protected:
    ActionManagerTest() {
        scene = harness.runScene(Scene::create());
        node = Node::create();
        scene->addChild(node);
    }

    engine::testing::Harness harness;
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionManagerTest, ActionsAreFoundAndStoppedByTag) {
    // The reference keeps the action alive after it is stopped, so that isRunning can still be
    // asked.
    const RefPtr<Action> tagged = MoveBy::create(1.0f, {60.0f, 0.0f});
    tagged->setTag(5);
    node->runAction(tagged.get());
    node->runAction(MoveBy::create(1.0f, {0.0f, 60.0f}));
    EXPECT_EQ(node->getActionByTag(5), tagged.get());
    EXPECT_EQ(node->getActionByTag(6), nullptr);
    harness.stepFrames(30);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_FALSE(tagged->isRunning());
    harness.stepFrames(30);
    // The tagged move was stopped after 30 of its 60 frames, at x = 30, while the untagged one ran
    // all 60 and reached y = 60.
    EXPECT_EQ(node->getPosition(), (Vec2{30.0f, 60.0f}));
}

TEST_F(ActionManagerTest, TheActionsOfARemovedNodeStop) {
    node->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    harness.stepFrames(30);
    // Without this reference, removal from the parent could destroy the node before it is added
    // again.
    const RefPtr<Node> kept = node;
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    scene->addChild(node);
    harness.stepFrames(30);
    // Removal dropped the move rather than pausing it, so x stays at 30 through the 30 frames
    // after the return.
    EXPECT_EQ(node->getPositionX(), 30.0f);
}

TEST_F(ActionManagerTest, APausedNodesActionsFreezeAndGoOnAfterResume) {
    node->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    harness.stepFrames(30);
    // The 30 paused frames must not count towards the duration: 30 frames before and 30 after make
    // up the full second, which ends at 60.
    node->pause();
    harness.stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 30.0f);
    node->resume();
    harness.stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(ActionManagerTest, ACallBackMayStopEveryActionOfItsNode) {
    bool laterRan = false;
    // Added before the move, so the callback stops everything before the move takes its first
    // step; x is still 0 after ten frames, and the rest of the callback's own sequence is skipped
    // too.
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { laterRan = true; })));
    node->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    harness.stepFrames(10);
    EXPECT_FALSE(laterRan);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RemoveSelfEndsTheNodeAndItsSequence) {
    bool afterRemoval = false;
    bool destroyed = false;
    class Tracked : public Node {
    public:
        // Writes through the pointer unconditionally, so the test sets it before the node can be
        // destroyed.
        ~Tracked() override { *destroyed = true; }
        bool* destroyed = nullptr;
    };
    auto* tracked = createAutoreleased<Tracked>();
    tracked->destroyed = &destroyed;
    scene->addChild(tracked);
    tracked->runAction(Sequence::create(Hide::create(), Show::create(), Place::create({5, 5}),
                                        RemoveSelf::create(),
                                        CallFunc::create([&] { afterRemoval = true; })));
    harness.stepFrames(2);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(afterRemoval);
}

TEST_F(ActionManagerTest, ActionsStartedDuringTheActionPassBeginNextFrame) {
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(CallFunc::create([&] { other->runAction(MoveBy::create(1.0f, {60, 0})); }));
    // The callback starts the move in this frame's pass, which must not step it yet; the next 60
    // frames then carry it the whole way.
    harness.stepFrames(1);
    EXPECT_EQ(other->getPositionX(), 0.0f);
    harness.stepFrames(60);
    EXPECT_EQ(other->getPositionX(), 60.0f);
}

TEST_F(ActionManagerTest, ANodeOutsideTheRunningSceneHoldsItsActions) {
    // No parent owns this node, so the reference keeps it alive until it joins the scene.
    const RefPtr<Node> detached = Node::create();
    detached->runAction(MoveBy::create(0.5f, {10.0f, 0.0f}));
    // Twice the move's duration passes without a step; once in the scene, 30 frames are the full
    // half second.
    harness.stepFrames(60);
    EXPECT_EQ(detached->getPositionX(), 0.0f);
    scene->addChild(detached.get());
    harness.stepFrames(30);
    EXPECT_EQ(detached->getPositionX(), 10.0f);
}

// One way of destroying a node with a running action; the table below crosses both flags.
struct DestroyedTargetCase {
    std::string name;
    bool resumed;           // a node outside the scene may still be resumed by hand
    bool destroyedInAPass;  // by another node's action, before its own entry comes up
};

// However a node with running actions is destroyed, its entry goes with it: nothing steps it
// again (which would take a reference to freed memory) and nothing is known under its address.
TEST_F(ActionManagerTest, ADestroyedNodeLeavesNoEntryBehind) {
    const std::vector<DestroyedTargetCase> cases = {
        {"paused, between frames", false, false},
        {"resumed, between frames", true, false},
        {"paused, during the pass", false, true},
        {"resumed, during the pass", true, true},
    };
    ActionManager& manager = harness.director().getActionManager();
    for (const DestroyedTargetCase& row : cases) {
        SCOPED_TRACE(row.name);
        RefPtr<Node> doomed = Node::create();
        // Serves as a key for lookups after the node is gone, and must not be dereferenced then.
        const Node* address = doomed.get();
        harness.stepFrames(1);  // the autorelease pool lets go; `doomed` is the last owner
        std::size_t targetsAfter = 0;
        // Starts as true so that the check fails if destroy never runs.
        bool pausedAfter = true;
        // Reads the manager right after the last reference goes, still inside the pass in the rows
        // that destroy there, so a cleanup put off until later would show.
        const auto destroy = [&] {
            doomed = nullptr;
            targetsAfter = manager.getNumberOfTargets();
            pausedAfter = manager.isTargetPaused(address);
        };
        // Taken before the doomed node has an action. From a baseline of 0, the expected count is
        // 0 between frames and 1 during the pass, for the destroying node's own entry.
        std::size_t targetsLeft = manager.getNumberOfTargets();
        if (row.destroyedInAPass) {
            // The destroying node's entry comes first and is still there during the pass.
            node->runAction(CallFunc::create(destroy));
            ++targetsLeft;
        }
        if (row.resumed) {
            doomed->resume();
        }
        doomed->runAction(RepeatForever::create(MoveBy::create(1.0f, {10.0f, 0.0f})));
        if (row.destroyedInAPass) {
            harness.stepFrames(1);
        } else {
            destroy();
        }
        EXPECT_EQ(targetsAfter, targetsLeft);
        EXPECT_FALSE(pausedAfter);
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(address), 0u);
        // Gives a leftover entry the chance to be stepped, and lets the destroying node's finished
        // action go, so the next row starts from 0 targets.
        harness.stepFrames(2);
        EXPECT_EQ(manager.getNumberOfTargets(), 0u);
    }
}

// A node kept in one fixed block, so that the next one is made at the address of the last one.
class RecycledNode : public Node {
public:
    static void* operator new(std::size_t size);
    // The destructor has already run here; the block is only marked as free for the next node.
    static void operator delete(void* /*memory*/) { live = false; }

private:
    static inline bool live = false;
};

// Defined after the class because sizeof needs the complete type.
alignas(RecycledNode) std::byte recycledStorage[sizeof(RecycledNode)];

void* RecycledNode::operator new(std::size_t size) {
    // The block holds one node at a time, so the previous one must be deleted before another is
    // made.
    ENGINE_ASSERT(size <= sizeof(recycledStorage) && !live);
    live = true;
    return recycledStorage;
}

TEST_F(ActionManagerTest, ANodeMadeAtADestroyedNodesAddressStartsUnpausedWithNoActions) {
    ActionManager& manager = harness.director().getActionManager();
    RefPtr<Node> first = createAutoreleased<RecycledNode>();
    scene->addChild(first.get());
    first->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    harness.stepFrames(30);
    first->removeFromParent();  // leaving the scene pauses it
    // The old node must really be paused at this address, or the unpaused check on its successor
    // would prove nothing.
    ASSERT_TRUE(manager.isTargetPaused(first.get()));
    first = nullptr;

    Node* second = createAutoreleased<RecycledNode>();
    // Confirms that the address is reused, which the checks below depend on.
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(recycledStorage));
    EXPECT_FALSE(manager.isTargetPaused(second));
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(manager.getNumberOfTargets(), 0u);
    scene->addChild(second);
    second->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    harness.stepFrames(60);
    EXPECT_EQ(second->getPositionX(), 60.0f);
}

}  // namespace

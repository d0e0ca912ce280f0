#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Place.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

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
    EXPECT_EQ(node->getPosition(), (Vec2{30.0f, 60.0f}));
}

TEST_F(ActionManagerTest, TheActionsOfARemovedNodeStop) {
    node->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    harness.stepFrames(30);
    const RefPtr<Node> kept = node;
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    scene->addChild(node);
    harness.stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 30.0f);
}

TEST_F(ActionManagerTest, APausedNodesActionsFreezeAndGoOnAfterResume) {
    node->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    harness.stepFrames(30);
    node->pause();
    harness.stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 30.0f);
    node->resume();
    harness.stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(ActionManagerTest, ACallBackMayStopEveryActionOfItsNode) {
    bool laterRan = false;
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
    harness.stepFrames(1);
    EXPECT_EQ(other->getPositionX(), 0.0f);
    harness.stepFrames(60);
    EXPECT_EQ(other->getPositionX(), 60.0f);
}

TEST_F(ActionManagerTest, ANodeOutsideTheRunningSceneHoldsItsActions) {
    const RefPtr<Node> detached = Node::create();
    detached->runAction(MoveBy::create(0.5f, {10.0f, 0.0f}));
    harness.stepFrames(60);
    EXPECT_EQ(detached->getPositionX(), 0.0f);
    scene->addChild(detached.get());
    harness.stepFrames(30);
    EXPECT_EQ(detached->getPositionX(), 10.0f);
}

}  // namespace

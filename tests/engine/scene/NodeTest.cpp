/*
 * Checks the behaviour of the scene tree's basic node: child order and lookup, transforms,
 * inherited opacity and colour, entering and leaving, and walks by a visitor. The tests build
 * small trees and read the results from the nodes, from a log that test nodes write to, or from
 * the names a visitor collected. Several change the tree while it is being entered or walked,
 * since game code may do so from its callbacks. The harness supplies the director and runs the
 * scenes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Node;
using engine::Vec2;

Node* namedNode(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

std::vector<std::string> childNames(const Node& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.getChildren()) {
        names.push_back(child->getName());
    }
    return names;
}

// Collects the names of the visited nodes.
class NameCollector : public engine::NodeVisitor {
public:
    void visitNode(Node& node) override { names.push_back(node.getName()); }
    std::vector<std::string> names;
};

// The tolerance is wide enough for float rounding through rotations and nested scales at
// coordinates in the hundreds.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class NodeTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the harness, which exits the last scene
    engine::testing::Harness harness;
};

TEST_F(NodeTest, ChildrenAreOrderedByZOrderThenByInsertion) {
    Node* parent = Node::create();
    parent->addChild(namedNode("a"), 1);
    parent->addChild(namedNode("b"), -1);
    parent->addChild(namedNode("c"), 1);
    parent->addChild(namedNode("d"), 0);
    // b is at -1 and d at 0, then a and c share 1 in the order they were added.
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"b", "d", "a", "c"}));
    parent->getChildByName("a")->setLocalZOrder(1);  // goes behind the others of its z-order
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"b", "d", "c", "a"}));
}

TEST_F(NodeTest, ChildrenAreFoundByTagAndName) {
    Node* parent = Node::create();
    Node* tagged = Node::create();
    parent->addChild(tagged, 0, 7);
    parent->addChild(Node::create(), 0, std::string("Named"));
    EXPECT_EQ(parent->getChildByTag(7), tagged);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("Named")->getParent(), parent);
    EXPECT_EQ(parent->getChildByName("Missing"), nullptr);
    parent->removeChildByTag(7);
    // Removing a child must clear its link to the parent, not just take it off the parent's list.
    EXPECT_EQ(tagged->getParent(), nullptr);
}

TEST_F(NodeTest, TransformPlacesTheAnchorAtThePositionAndRotatesClockwise) {
    Node* node = Node::create();
    node->setContentSize({40.0f, 20.0f});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100.0f, 50.0f);
    // Half of 40 x 20 is (20, 10), so this local point is the anchor and must land on the node's
    // position.
    expectNear(node->convertToWorldSpace({20.0f, 10.0f}), {100.0f, 50.0f});
    node->setRotation(90.0f);  // the right edge's middle turns to point down
    // The point lies 20 to the right of the anchor. A clockwise quarter turn makes that 20 down,
    // so y is 50 - 20 = 30.
    expectNear(node->convertToWorldSpace({40.0f, 10.0f}), {100.0f, 30.0f});
    node->setScale(2.0f);
    // Scaling also works about the anchor: the distance doubles to 40, so y is 50 - 40 = 10.
    expectNear(node->convertToWorldSpace({40.0f, 10.0f}), {100.0f, 10.0f});
    // Scaled to 80 x 40 and turned by 90 degrees, the node is 40 wide and 80 high around (100,
    // 50), which gives x 80 to 120 and y 10 to 90.
    const engine::Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 80.0f, 1e-3f);
    EXPECT_NEAR(box.getMaxX(), 120.0f, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 10.0f, 1e-3f);
    EXPECT_NEAR(box.getMaxY(), 90.0f, 1e-3f);
}

TEST_F(NodeTest, SpaceConversionRoundTripsThroughNestedTransforms) {
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    root->setPosition(30.0f, -20.0f);
    root->setScale(1.5f);
    middle->setContentSize({200.0f, 100.0f});
    middle->setAnchorPoint({0.25f, 0.75f});
    middle->setRotation(33.0f);
    middle->setPosition(70.0f, 40.0f);
    // A mirrored, uneven scale under two other transforms, so that the inverse is tested on more
    // than plain rotations and shifts.
    leaf->setScaleX(-0.5f);
    leaf->setScaleY(2.0f);
    leaf->setRotation(-120.0f);
    leaf->setPosition(12.0f, 8.0f);
    // Both directions are tried, since the two conversions must undo each other whichever comes
    // first.
    for (const Vec2 point : {Vec2{0.0f, 0.0f}, Vec2{13.5f, -7.25f}, Vec2{-300.0f, 41.0f}}) {
        expectNear(leaf->convertToNodeSpace(leaf->convertToWorldSpace(point)), point);
        expectNear(leaf->convertToWorldSpace(leaf->convertToNodeSpace(point)), point);
    }
    // Moving an ancestor must invalidate the cached world transforms below it.
    const Vec2 before = leaf->convertToWorldSpace({});
    root->setPosition(130.0f, -20.0f);
    // The root moved by 100 along x. Its own scale of 1.5 applies to what lies below it, not to
    // its position, so the leaf moves by exactly 100.
    expectNear(leaf->convertToWorldSpace({}), before + Vec2{100.0f, 0.0f});
    // And re-parenting as well.
    Node* other = Node::create();
    other->setPosition(5.0f, 5.0f);
    leaf->removeFromParentAndCleanup(false);
    other->addChild(leaf);
    // The leaf keeps its position (12, 8) and the new parent adds (5, 5). Its rotation and scale
    // do not matter, because the point converted is its origin.
    expectNear(leaf->convertToWorldSpace({}), {17.0f, 13.0f});
}

TEST_F(NodeTest, LayersScaleAboutTheirCentreButArePlacedByTheirCorner) {
    engine::Layer* layer = engine::Layer::create();
    const engine::Size size = layer->getContentSize();
    EXPECT_EQ(size, harness.director().getVisibleSize());
    expectNear(layer->convertToWorldSpace({}), {0.0f, 0.0f});
    layer->setScale(0.5f);
    // At half size the layer is size / 2 wide about an unmoved centre at size / 2, so its corner
    // moves from 0 to a quarter of the size.
    expectNear(layer->convertToWorldSpace({}), {size.width / 4, size.height / 4});
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandChild = Node::create();
    parent->addChild(child);
    child->addChild(grandChild);
    child->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);  // the parent does not cascade
    parent->setCascadeOpacityEnabled(true);
    // Switching the cascade on must push the opacity already set down to the children, without
    // another setOpacity call.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // The child shows 128 * 128 / 255, about 64, and passes that on because it cascades too. The
    // grandchild's own opacity stays 255 throughout.
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandChild->getOpacity(), 255);
    child->removeFromParentAndCleanup(false);
    // Away from the parent, the child shows its own 128 again, and the grandchild must follow.
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    Node* tinted = Node::create();
    tinted->setColor({128, 255, 255});
    parent->addChild(tinted);
    // Each channel is multiplied and divided by 255: red 128 * 255 gives 128, green 255 * 0 gives
    // 0 and blue 255 * 128 gives 128. The node's own colour is not overwritten.
    EXPECT_EQ(tinted->getDisplayedColor(), (engine::Color3B{128, 0, 128}));
    EXPECT_EQ(tinted->getColor(), (engine::Color3B{128, 255, 255}));
}

TEST_F(NodeTest, LayerColorCoversTheVisibleAreaWithItsColour) {
    // The fourth value of the colour becomes the layer's opacity, and the first three its colour.
    engine::LayerColor* layer = engine::LayerColor::create({10, 20, 30, 40});
    EXPECT_EQ(layer->getContentSize(), harness.director().getVisibleSize());
    EXPECT_EQ(layer->getColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_EQ(layer->getOpacity(), 40);
}

// Writes its life-cycle calls before passing them on, and may change the tree while it enters.
class LifecycleNode : public Node {
public:
    // The node borrows the log and writes to it as late as its exit, so the log must outlive the
    // node.
    static LifecycleNode* create(std::string name, std::vector<std::string>* log) {
        auto* node = engine::createAutoreleased<LifecycleNode>();
        node->setName(std::move(name));
        node->log_ = log;
        return node;
    }
    void onEnter() override {
        // Written before the base call, which goes on to the children. That is why a parent's line
        // stands ahead of those of its children.
        log_->push_back(getName() + ".onEnter");
        Node::onEnter();
        // Runs after the base call, when the node and its own children have entered. An empty
        // action is skipped.
        if (onEnterAction) {
            onEnterAction();
        }
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(getName() + ".didFinish");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log_->push_back(getName() + ".onExit");
        Node::onExit();
    }
    std::function<void()> onEnterAction;

private:
    std::vector<std::string>* log_ = nullptr;
};

TEST_F(NodeTest, LifeCycleReachesChildrenAndNodesAddedToARunningTree) {
    engine::Scene* scene = engine::Scene::create();
    Node* parent = LifecycleNode::create("parent", &log);
    parent->addChild(LifecycleNode::create("child", &log));
    scene->addChild(parent);
    harness.runScene(scene);
    EXPECT_TRUE(parent->getChildByName("child")->isRunning());
    // The parent is already running, so the new child gets both entering calls right here, inside
    // addChild.
    parent->addChild(LifecycleNode::create("late", &log));
    // Leaving goes from the parent to its children in child order, with the late one last. The
    // scene writes nothing because it is not a logging node.
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"parent.onEnter", "child.onEnter", "parent.didFinish",
                                             "child.didFinish", "late.onEnter", "late.didFinish",
                                             "parent.onExit", "child.onExit", "late.onExit"}));
    EXPECT_FALSE(parent->isRunning());
}

TEST_F(NodeTest, ChildrenMayRemoveSiblingsWhileTheyEnter) {
    engine::Scene* scene = engine::Scene::create();
    auto* first = LifecycleNode::create("first", &log);
    scene->addChild(first);
    scene->addChild(LifecycleNode::create("second", &log));
    // Runs while the scene is still entering its children: it takes away a sibling whose turn has
    // not come and adds another in the middle of the walk.
    first->onEnterAction = [&] {
        scene->removeChildByName("second");
        scene->addChild(LifecycleNode::create("third", &log));
    };
    harness.runScene(scene);
    // The second node is gone before its turn, so it logs nothing. The third enters once, not
    // twice, and gets its finishing call along with the first.
    EXPECT_EQ(log, (std::vector<std::string>{"first.onEnter", "third.onEnter", "first.didFinish",
                                             "third.didFinish"}));
}

TEST_F(NodeTest, VisitGoesInDrawOrderAndSkipsInvisibleSubtrees) {
    Node* root = namedNode("root");
    Node* back = namedNode("back");
    Node* front = namedNode("front");
    Node* hidden = namedNode("hidden");
    root->addChild(front, 2);
    root->addChild(back, -1);
    root->addChild(hidden, 1);
    hidden->addChild(namedNode("underHidden"));
    front->addChild(namedNode("frontChild"), -5);
    hidden->setVisible(false);
    NameCollector collector;
    root->visit(collector);
    // Children with a negative z-order come before their parent and the others after it, hence
    // back before root and frontChild before front. An invisible node is skipped together with
    // what is below it.
    EXPECT_EQ(collector.names, (std::vector<std::string>{"back", "root", "frontChild", "front"}));
}

TEST_F(NodeTest, AVisitorMayRemoveNodesDuringTheWalk) {
    class RemovingVisitor : public engine::NodeVisitor {
    public:
        void visitNode(Node& node) override {
            names.push_back(node.getName());
            if (node.getName() == "a") {
                // The node being visited is among those removed, so the walk must cope with losing
                // both its current node and the siblings still ahead.
                node.getParent()->removeAllChildren();
            }
        }
        std::vector<std::string> names;
    };
    Node* root = namedNode("root");
    root->addChild(namedNode("a"));
    root->addChild(namedNode("b"));
    RemovingVisitor visitor;
    root->visit(visitor);
    // The root comes first, as neither child has a negative z-order. After a has emptied the list,
    // b must not be visited.
    EXPECT_EQ(visitor.names, (std::vector<std::string>{"root", "a"}));
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(NodeTest, HarnessFindsNodesByAPathOfNames) {
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    Node* panel = namedNode("Panel_1");
    Node* image = namedNode("Image_1");
    scene->addChild(panel);
    panel->addChild(image);
    EXPECT_EQ(harness.findNode("Panel_1/Image_1"), image);
    EXPECT_EQ(harness.findNode("Panel_1"), panel);
    EXPECT_EQ(harness.findNode("Panel_1/Missing"), nullptr);
    // A path starts at the running scene's direct children and is not searched for deeper down, so
    // the image is not found without its panel.
    EXPECT_EQ(harness.findNode("Image_1"), nullptr);
}

}  // namespace

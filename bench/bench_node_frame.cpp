// One frame of a scene of 5,000 animated nodes: scheduler, actions, then a draw-order walk that
// computes every world transform, as the renderer's command build does.
#include <benchmark/benchmark.h>

#include "engine/actions/ActionEase.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

constexpr int kGroups = 50;
constexpr int kNodesPerGroup = 99;  // with the groups themselves: 5,000 animated nodes

// Touches every visible node's world transform, like a renderer building its commands.
class TransformVisitor : public engine::NodeVisitor {
public:
    // Adding tx to a sum that is read after the loop keeps the transform work from being optimized
    // away. The sum is never reset and its value has no meaning.
    void visitNode(engine::Node& node) override { checksum += node.getNodeToWorldTransform().tx; }
    float checksum = 0.0f;
};

// All four parts last 1 s (0.5 + 0.5, 0.4 + 0.6, 0.5 + 0.5 and 1.0), so none sits idle while
// RepeatForever waits for the longest. Keep the totals equal when changing a duration.
engine::Action* wander(int index) {
    const float offset = static_cast<float>(index % 7) * 3.0f;
    // The second move undoes the first, so nodes do not drift however long the benchmark runs:
    // index 3 goes 9 right and 4 up, then back.
    auto* move = engine::Sequence::create(engine::MoveBy::create(0.5f, {offset, 4.0f}),
                                          engine::MoveBy::create(0.5f, {-offset, -4.0f}));
    auto* pulse = engine::Sequence::create(
        engine::EaseSineInOut::create(engine::ScaleTo::create(0.4f, 1.2f)),
        engine::EaseSineInOut::create(engine::ScaleTo::create(0.6f, 1.0f)));
    auto* fade = engine::Sequence::create(engine::FadeTo::create(0.5f, 128),
                                          engine::FadeTo::create(0.5f, 255));
    // The turn is not undone: even indices gain 90 degrees a second and odd ones lose 90, a full
    // circle every four rounds.
    return engine::RepeatForever::create(engine::Spawn::create(
        move, pulse, fade, engine::RotateBy::create(1.0f, index % 2 == 0 ? 90.0f : -90.0f)));
}

void buildScene(engine::Scene* scene) {
    // The index runs on across groups, so containers get 0, 100, 200 and so on, and neighbouring
    // nodes get different offsets and opposite turns.
    int index = 0;
    for (int group = 0; group < kGroups; ++group) {
        engine::Node* container = engine::Node::create();
        container->setPosition(static_cast<float>(group % 10) * 130.0f,
                               static_cast<float>(group / 10) * 150.0f);
        // The containers move too, which changes the world transform of all their children in each
        // frame; still containers would make the walk cheaper.
        container->runAction(wander(index++));
        scene->addChild(container);
        for (int child = 0; child < kNodesPerGroup; ++child) {
            engine::Node* node = engine::Node::create();
            node->setContentSize({40.0f, 40.0f});
            node->setAnchorPoint({0.5f, 0.5f});
            node->setPosition(static_cast<float>(child % 10) * 12.0f,
                              static_cast<float>(child / 10) * 14.0f);
            // Children cycle through -1, 0 and 1, 33 of each, so draw order differs from the order
            // of adding and the nodes have to be sorted.
            node->setLocalZOrder(child % 3 - 1);
            node->runAction(wander(index++));
            container->addChild(node);
        }
    }
}

void nodeFrame(benchmark::State& state) {
    engine::testing::Harness harness;
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    buildScene(scene);
    TransformVisitor visitor;
    // The hook takes the place of drawing: it walks the scene once a frame with the same visitor.
    harness.director().setRenderHook([&](engine::Scene& running) { running.visit(visitor); });
    // One untimed frame keeps first-time work, such as the initial sorting, out of the
    // measurement.
    harness.stepFrames(1);
    for (auto _ : state) {
        harness.stepFrame(engine::testing::Harness::kFrameSeconds);
    }
    benchmark::DoNotOptimize(visitor.checksum);
    state.counters["nodes"] = kGroups * (kNodesPerGroup + 1);
}

}  // namespace

BENCHMARK(nodeFrame)->Unit(benchmark::kMicrosecond);

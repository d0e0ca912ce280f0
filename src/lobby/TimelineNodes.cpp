/*
 * Builds nodes from animated scene files and starts their timelines. The shared loading step
 * answers a failure with an empty pair, so its callers need to test only the node. One-shot
 * effects build on it and remove themselves, while a kept particle system stays in its node after
 * finishing.
 */
#include "lobby/TimelineNodes.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/timeline/Timeline.h"

TimelineNodes::Loaded TimelineNodes::load(const std::string& file) {
    engine::SceneFileLoader* loader = engine::SceneFileLoader::getInstance();
    engine::Node* node = loader->createNode(file);
    // Asked for only when the node exists, so the one null check below covers both failures.
    engine::Timeline* timeline = node != nullptr ? loader->createTimeline(file) : nullptr;
    if (timeline == nullptr) {
        engine::Log::missing(engine::MissingResource::SceneFile, file);
        return {};
    }
    engine::Director::getInstance()->getEventDispatcher().removeEventListenersForTarget(node, true);
    node->runAction(timeline);
    return {node, timeline};
}

engine::ParticleSystem* TimelineNodes::keptParticle(engine::Node& node) {
    auto* particle = dynamic_cast<engine::ParticleSystem*>(node.getChildByName(kParticleName));
    if (particle == nullptr) {
        engine::Log::missing(engine::MissingResource::NodePath, kParticleName);
        return nullptr;
    }
    particle->setAutoRemoveOnFinish(false);
    return particle;
}

void TimelineNodes::playOnceAndRemove(const std::string& file, engine::Node& parent,
                                      const engine::Vec2& position, int zOrder) {
    Loaded loaded = load(file);
    if (loaded.node == nullptr) {
        return;
    }
    loaded.node->setPosition(position);
    parent.addChild(loaded.node, zOrder);
    engine::Node* node = loaded.node;
    // Installed before playback starts from frame 0, so the last frame cannot pass without the
    // removal.
    loaded.timeline->setLastFrameCallFunc([node] { node->removeFromParent(); });
    loaded.timeline->gotoFrameAndPlay(0, false);
}

/*
 * Plays a coin flight as a chain of callbacks on one temporary layer. `put` adds the layer and
 * starts the move, the last step of that action calls `arrive`, and the last frame of the burst
 * calls `finish`, which removes the layer and then runs the caller's callback. Once the layer is
 * in the scene, a path that does not reach `finish` leaves touches blocked and the callback unrun.
 */
#include "ui/CoinPackage.h"

#include <memory>
#include <utility>

#include "device/AudioEngine.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/timeline/Timeline.h"

namespace {

// Created on first use. After `destroyInstance` the next `getInstance` makes a new object, so the
// landing point has to be set again.
std::unique_ptr<CoinPackage>& instance() {
    static std::unique_ptr<CoinPackage> single;
    return single;
}

void swallowEveryTouch(engine::Layer& layer) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; together with the swallow flag this keeps it from the
    // listeners behind the layer.
    listener->setOnTouchBegan([](engine::Touch&, engine::EventTouch&) { return true; });
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, &layer);
}

}  // namespace

CoinPackage* CoinPackage::getInstance() {
    if (!instance()) {
        // The constructor is private, so `std::make_unique` could not call it.
        instance().reset(new CoinPackage());
    }
    return instance().get();
}

void CoinPackage::destroyInstance() {
    instance().reset();
}

void CoinPackage::put(const engine::Vec2& position, std::function<void()> done) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        if (done) {
            done();
        }
        return;
    }
    engine::Layer* layer = engine::Layer::create();
    layer->setName(kLayerName);
    scene->addChild(layer, kLayerZOrder);
    swallowEveryTouch(*layer);

    engine::Node* coins = createCoins(layer->convertToNodeSpace(position));
    layer->addChild(coins);
    // A copy, so the flight keeps its target even if the landing point changes or the object is
    // destroyed on the way.
    const engine::Vec2 landing = *this;
    // Both points are in world coordinates here; only the positions given to nodes are converted
    // to the layer's space. A start 384 points away gives 384 / 768 = 0.5 seconds.
    const float seconds = landing.distance(position) / kPointsPerSecond;
    coins->runAction(engine::Sequence::create(
        engine::MoveTo::create(seconds, layer->convertToNodeSpace(landing)),
        engine::CallFunc::create([layer, coins, landing, done = std::move(done)] {
            arrive(layer, coins, landing, done);
        })));
    AudioEngine::playEffect(kSound, 1.0f, false);
}

engine::Node* CoinPackage::createCoins(const engine::Vec2& position) {
    engine::Node* coins = engine::ParticleSystem::create(kParticleFile);
    if (coins == nullptr) {
        // The flight keeps its time without coins to show (the loader logged the file).
        coins = engine::Node::create();
    }
    coins->setPosition(position);
    return coins;
}

void CoinPackage::arrive(engine::Layer* layer, engine::Node* coins, engine::Vec2 landing,
                         std::function<void()> done) {
    coins->removeFromParent();
    engine::SceneFileLoader* loader = engine::SceneFileLoader::getInstance();
    engine::Node* burst = loader->createNode(kBurstFile);
    // A missing node and a missing timeline both end up as a null `timeline`, so the one test
    // below covers the two cases.
    engine::Timeline* timeline = burst != nullptr ? loader->createTimeline(kBurstFile) : nullptr;
    if (timeline == nullptr) {
        // Without the burst (the loader logged it) the flight ends here rather than leaving
        // the screen blocked.
        finish(layer, done);
        return;
    }
    burst->setPosition(layer->convertToNodeSpace(landing));
    layer->addChild(burst);
    burst->runAction(timeline);
    // Set before playback starts. This callback is the only way from a playing burst to `finish`.
    timeline->setLastFrameCallFunc([layer, done = std::move(done)] { finish(layer, done); });
    timeline->gotoFrameAndPlay(0, false);
}

void CoinPackage::finish(engine::Layer* layer, const std::function<void()>& done) {
    // Removing the layer frees the action or timeline that holds `done`.
    const std::function<void()> callback = done;
    layer->removeFromParent();
    // Runs last, so a callback that starts another flight does so after this layer has been
    // removed.
    if (callback) {
        callback();
    }
}

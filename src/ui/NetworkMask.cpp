/*
 * Counts the masked requests in flight and keeps a touch-swallowing layer on the running scene
 * while any are out. The transport's hooks drive show and remove. The layer is not stored but
 * looked up by name on whichever scene is running, so the count survives a scene change, while a
 * new scene gets its own mask only at the next show.
 */
#include "ui/NetworkMask.h"

#include <memory>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/timeline/Timeline.h"
#include "net/NetworkMaskHooks.h"

namespace {

// The owner sits in a function-local static so that it can be reset; the next getInstance then
// builds a fresh mask with a count of zero.
std::unique_ptr<NetworkMask>& instanceSlot() {
    static std::unique_ptr<NetworkMask> instance;
    return instance;
}

engine::Scene* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

// The looping loading animation at the centre of `scene`, hidden until the mask shows; null
// when the scene file or its timeline is missing.
engine::Node* createLoadingAnimation(const engine::Scene& scene) {
    engine::SceneFileLoader* loader = engine::SceneFileLoader::getInstance();
    // The loader logs a missing file once.
    engine::Node* animation = loader->createNode(NetworkMask::kLoadingFile);
    engine::Timeline* timeline =
        animation != nullptr ? loader->createTimeline(NetworkMask::kLoadingFile) : nullptr;
    if (timeline == nullptr) {
        return nullptr;
    }
    const engine::Size& size = scene.getContentSize();
    animation->setPosition(size.width / 2.0f, size.height / 2.0f);
    animation->setVisible(false);
    animation->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
    return animation;
}

}  // namespace

NetworkMask* NetworkMask::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        instance.reset(new NetworkMask());
    }
    return instance.get();
}

void NetworkMask::destroyInstance() {
    instanceSlot().reset();
}

void NetworkMask::install() {
    // The hooks fetch the instance at each call instead of capturing a pointer, so they still work
    // after destroyInstance.
    NetworkMaskHooks::install([] { getInstance()->show(); }, [] { getInstance()->remove(); });
}

void NetworkMask::show() {
    // Counted before the early return, so a request sent while no scene runs still balances its
    // later remove.
    ++outstanding_;
    engine::Scene* scene = runningScene();
    if (scene == nullptr || find() != nullptr) {
        return;
    }
    attachTo(*scene);
}

void NetworkMask::remove() {
    // An unmatched remove must not take the count below zero, or the next show would bring it only
    // to 0 and a later remove would miscount.
    if (outstanding_ > 0) {
        --outstanding_;
    }
    engine::Scene* scene = runningScene();
    // With two requests out, the first answer lowers the count to 1 and the mask stays; the second
    // reaches 0 and takes it away.
    if (outstanding_ == 0 && scene != nullptr) {
        scene->removeChildByName(kNodeName);
    }
}

engine::LayerColor* NetworkMask::find() {
    engine::Scene* scene = runningScene();
    return scene != nullptr ? dynamic_cast<engine::LayerColor*>(scene->getChildByName(kNodeName))
                            : nullptr;
}

// Clear but visible: the engine gives hidden nodes no touches, and the mask must take them at
// once.
void NetworkMask::attachTo(engine::Scene& scene) {
    engine::LayerColor* mask = engine::LayerColor::create({0, 0, 0, 0});
    engine::Node* animation = createLoadingAnimation(scene);
    if (animation != nullptr) {
        mask->addChild(animation);
    }
    scene.addChild(mask, kZOrder, kNodeName);
    // Scheduled on the mask itself, which also owns the animation as its child, because the
    // callback holds both as raw pointers.
    mask->scheduleOnce(
        [mask, animation](float) {
            mask->setOpacity(kShownOpacity);
            if (animation != nullptr) {
                animation->setVisible(true);
            }
        },
        kDelaySeconds, kDelayShowKey);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, without which the swallowing set above would not apply to
    // it.
    listener->setOnTouchBegan([](engine::Touch&, engine::EventTouch&) { return true; });
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, mask);
}

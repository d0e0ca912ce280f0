/*
 * Owns the frame loop and drives its subsystems in a fixed order on each frame. Scene requests are
 * parked in a pending pointer, and a defer flag decides whether they are applied at once or at the
 * end of the frame. The single instance is created lazily, without a lock, and lives until it is
 * explicitly destroyed.
 */
#include "engine/director/Director.h"

#include <utility>

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

Director* instance = nullptr;

}  // namespace

Director* Director::getInstance() {
    if (!instance) {
        instance = new Director();
    }
    return instance;
}

Director* Director::getExistingInstance() {
    return instance;
}

void Director::destroyInstance() {
    if (!instance) {
        return;
    }
    // Runs while the instance is still registered, so exit callbacks that ask for the director get
    // this one and do not create a second.
    instance->shutDown();
    // Nodes released from here on find no director and have nothing left to unregister.
    delete std::exchange(instance, nullptr);
}

// Relies on the member order: the steady clock and the pointer to it are declared, and so
// initialized, before the frame time.
Director::Director() : lastFrameTime_(frameClock_->now()) {}

Director::~Director() = default;

void Director::shutDown() {
    // Keeps a scene requested by the exit callbacks from being entered during the teardown.
    deferSceneChange_ = true;
    pendingScene_.reset();
    if (RefPtr<Scene> ending = std::move(runningScene_)) {
        ending->onExitTransitionDidStart();
        ending->onExit();
        ending->cleanup();
    }
    mainThreadQueue_.clear();
    eventDispatcher_.removeAllEventListeners();
    scheduler_.unscheduleAll();
    actionManager_.removeAllActions();
    // Drained last, to include objects autoreleased by the steps before.
    AutoreleasePool::current().drain();
}

void Director::runWithScene(Scene* scene) {
    ENGINE_ASSERT(!runningScene_ && !pendingScene_);
    requestScene(scene);
}

void Director::replaceScene(Scene* scene) {
    requestScene(scene);
}

void Director::requestScene(Scene* scene) {
    ENGINE_ASSERT(scene != nullptr && scene != runningScene_.get());
    // Replaces an earlier request: asking for A and then B within a frame enters only B.
    pendingScene_ = scene;
    if (!deferSceneChange_) {
        applyPendingScene();
    }
}

void Director::applyPendingScene() {
    if (!pendingScene_) {
        return;
    }
    // A change asked for while scenes switch waits for the end of the next frame.
    const bool outerDefer = std::exchange(deferSceneChange_, true);
    RefPtr<Scene> next = std::move(pendingScene_);
    if (RefPtr<Scene> old = std::move(runningScene_)) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    // Set before onEnter, so the callbacks already see the new scene as the running one. During
    // the old scene's exit there is no running scene.
    runningScene_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    deferSceneChange_ = outerDefer;
}

void Director::mainLoop() {
    const double now = frameClock_->now();
    // Subtracted as doubles before narrowing: at 100000 s a float moves in steps of about 0.008 s,
    // nearly half a frame at 60 per second.
    const double dt = now - lastFrameTime_;
    lastFrameTime_ = now;
    mainLoop(static_cast<float>(dt));
}

void Director::mainLoop(float dt) {
    if (!animating_) {
        return;
    }
    deferSceneChange_ = true;
    mainThreadQueue_.drain();
    scheduler_.update(dt);
    actionManager_.update(dt);
    eventDispatcher_.dispatchQueuedTouches(runningScene_.get());
    if (inputDispatchHook_) {
        inputDispatchHook_();
    }
    if (renderHook_ && runningScene_) {
        renderHook_(*runningScene_);
    }
    // Lifted only after the render step, so the scene that was updated is also the one drawn.
    deferSceneChange_ = false;
    applyPendingScene();
    // Follows the scene switch, so objects autoreleased during the frame or by the switch go now.
    // The texture sweep comes after it because the drain may release a texture's last users.
    AutoreleasePool::current().drain();
    TextureCache::getInstance()->removeReleasedTextures();
    ++totalFrames_;
}

void Director::startAnimation() {
    animating_ = true;
    lastFrameTime_ = frameClock_->now();
}

void Director::setAnimationInterval(double seconds) {
    ENGINE_ASSERT(seconds > 0.0);
    animationInterval_ = seconds;
}

void Director::setFrameClock(const FrameClock& clock) {
    frameClock_ = &clock;
    // Clocks start at arbitrary points, so a time from the previous clock would give a meaningless
    // first frame.
    lastFrameTime_ = clock.now();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    resolution_.setDesignSize({width, height}, policy);
}

void Director::setContentScaleFactor(float factor) {
    ENGINE_ASSERT(factor > 0.0f);
    contentScaleFactor_ = factor;
}

}  // namespace engine

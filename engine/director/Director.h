#pragma once

#include <cstdint>
#include <functional>

#include "engine/actions/ActionManager.h"
#include "engine/base/RefPtr.h"
#include "engine/director/DesignResolution.h"
#include "engine/director/MainThreadQueue.h"
#include "engine/director/Scheduler.h"
#include "engine/director/SteadyFrameClock.h"
#include "engine/event/EventDispatcher.h"

namespace engine {

class FrameClock;
class Scene;

// Runs the frame loop and the scene. One frame: drain the main-thread queue, run the
// Scheduler, run the ActionManager, dispatch queued input, build and draw the render commands,
// apply a scene replacement asked for during the frame, drain the autorelease pool.
class Director {
public:
    static constexpr double kDefaultAnimationInterval = 1.0 / 60.0;

    // The instance, created on first use.
    static Director* getInstance();
    // The instance if it exists; never creates one (for destructors).
    static Director* getExistingInstance();
    // Ends the running scene, drops every scheduled callback, action and queued task, drains the
    // autorelease pool and deletes the instance.
    static void destroyInstance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Outside a frame the scene changes at once; during a frame, at the end of it (the last
    // request wins). The old scene gets onExitTransitionDidStart, onExit and cleanup, then the
    // new one onEnter and onEnterTransitionDidFinish.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }

    // One frame, timed by the frame clock since the previous one; nothing while stopped.
    void mainLoop();
    // One frame of `dt` seconds; nothing while stopped.
    void mainLoop(float dt);
    std::uint64_t getTotalFrames() const { return totalFrames_; }

    // A stopped loop (the application in the background) runs no frames. Restarting measures
    // the next frame from the restart, not from the last frame before the stop.
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // The clock `mainLoop()` measures frames with (not owned; it must outlive its use).
    void setFrameClock(const FrameClock& clock);
    const FrameClock& getFrameClock() const { return *frameClock_; }

    void setFrameSize(const Size& frameSize) { resolution_.setFrameSize(frameSize); }
    const Size& getFrameSize() const { return resolution_.getFrameSize(); }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return resolution_.getDesignSize(); }
    Size getWinSize() const { return resolution_.getWinSize(); }
    Size getVisibleSize() const { return resolution_.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return resolution_.getVisibleOrigin(); }
    // Frame pixels per design point.
    float getFrameScale() const { return resolution_.getScale(); }
    // Texture pixels per design point (2 with the full-HD pictures).
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return contentScaleFactor_; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    // Custom events and touches; the frame's input step delivers the queued touches.
    EventDispatcher& getEventDispatcher() { return eventDispatcher_; }
    // Worker threads post here; take the reference on the main thread.
    MainThreadQueue& getMainThreadQueue() { return mainThreadQueue_; }

    // Runs at the frame's input step, after the queued touches are delivered.
    void setInputDispatchHook(std::function<void()> hook) { inputDispatchHook_ = std::move(hook); }
    // The frame's render step: builds and draws the commands of the running scene.
    void setRenderHook(std::function<void(Scene&)> hook) { renderHook_ = std::move(hook); }

private:
    Director();
    ~Director();

    void requestScene(Scene* scene);
    void applyPendingScene();
    void shutDown();

    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher eventDispatcher_;
    MainThreadQueue mainThreadQueue_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> pendingScene_;
    bool deferSceneChange_ = false;

    SteadyFrameClock steadyClock_;
    const FrameClock* frameClock_ = &steadyClock_;
    double lastFrameTime_ = 0.0;
    double animationInterval_ = kDefaultAnimationInterval;
    bool animating_ = true;
    std::uint64_t totalFrames_ = 0;

    DesignResolution resolution_;
    float contentScaleFactor_ = 1.0f;

    std::function<void()> inputDispatchHook_;
    std::function<void(Scene&)> renderHook_;
};

}  // namespace engine

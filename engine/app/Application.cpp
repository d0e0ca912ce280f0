#include "engine/app/Application.h"

#include <algorithm>
#include <chrono>

#include "engine/app/HeadlessView.h"
#include "engine/app/View.h"
#include "engine/audio/SdlAudioService.h"
#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// How long a stopped frame loop (the application in the background) sleeps between looks at
// the window's events.
constexpr double kIdleWaitSeconds = 0.1;

Application* runningApplication = nullptr;

}  // namespace

Application::Application() {
    ENGINE_ASSERT(runningApplication == nullptr);
    runningApplication = this;
}

Application::~Application() {
    runningApplication = nullptr;
}

Application* Application::getInstance() {
    return runningApplication;
}

int Application::runHeadless(const Size& frameSize, HeadlessView::Rendering rendering) {
    View* view = HeadlessView::create(frameSize, rendering);
    if (!view) {
        return 1;
    }
    View::setCurrent(view);
    return run();
}

int Application::run() {
    quitRequested_ = false;
    initGLContextAttrs();
    if (!AudioService::hasCurrent()) {
        ownedAudio_ = std::make_unique<SdlAudioService>();
        AudioService::setCurrent(ownedAudio_.get());
    }
    const bool launched = applicationDidFinishLaunching() && View::hasCurrent();
    if (launched) {
        View& view = View::current();
        if (view.hasFramebuffer()) {
            Director::getInstance()->setRenderHook(
                [](Scene& scene) { Renderer::getInstance()->renderScene(scene); });
        }
        view.setLifecycleHandlers([this] { applicationDidEnterBackground(); },
                                  [this] { applicationWillEnterForeground(); });
        runFrames(view);
        applicationWillTerminate();
    }
    tearDown();
    return launched ? 0 : 1;
}

void Application::runFrames(View& view) {
    Director& director = *Director::getInstance();
    Clock::time_point nextFrame = Clock::now();
    while (!quitRequested_ && !view.shouldClose()) {
        const double untilFrame = std::chrono::duration<double>(nextFrame - Clock::now()).count();
        view.pollEvents(director.isAnimating() ? std::max(0.0, untilFrame) : kIdleWaitSeconds);
        const Clock::time_point now = Clock::now();
        if (!director.isAnimating() || now < nextFrame || quitRequested_ || view.shouldClose()) {
            continue;
        }
        director.mainLoop();
        view.swapBuffers();
        // A late frame moves the schedule instead of running the missed frames back to back.
        nextFrame = std::max(
            nextFrame + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(director.getAnimationInterval())),
            now);
    }
}

void Application::tearDown() {
    // Scenes and pictures go while the view's rendering context still exists; the view then
    // hands the Renderer back to the null backend.
    Director::destroyInstance();
    View::setCurrent(nullptr);
    Renderer::destroyInstance();
    if (ownedAudio_) {
        AudioService::setCurrent(nullptr);
        ownedAudio_.reset();
    }
}

}  // namespace engine

#pragma once

#include <memory>

#include "engine/app/HeadlessView.h"
#include "engine/base/Size.h"

namespace engine {

class AudioService;

// The application object the platform drives; the game derives from it and fills the hooks.
// `run()` calls `initGLContextAttrs`, then start-up, then runs the Director's frames at its
// animation interval on the installed view until the view closes or `quit()` is called, then
// the teardown hook. Frames are drawn through the Renderer into views that show them (windows).
// One application at a time; main thread only.
class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // The running application, or null.
    static Application* getInstance();

    // Before any view exists: ask for the rendering context (`View::setGLContextAttributes`).
    virtual void initGLContextAttrs() {}
    // Start-up: install a view (unless one is installed already) and run the first scene.
    // False ends the run at once.
    virtual bool applicationDidFinishLaunching() = 0;
    // The view went out of sight (minimised) and came back.
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The frame loop has ended; the scene, the view and the audio service are still there.
    virtual void applicationWillTerminate() {}

    // Returns the process exit status: 0 after a normal end, 1 when start-up failed or left
    // no view installed. Installs an SDL audio service for the run when none is installed.
    int run();
    // The same without a window: a headless view of `frameSize` pixels is installed first.
    int runHeadless(const Size& frameSize = {1366.0f, 768.0f},
                    HeadlessView::Rendering rendering = HeadlessView::Rendering::Null);
    // Ends the frame loop after the frame that is running.
    void quit() { quitRequested_ = true; }

private:
    void runFrames(View& view);
    void tearDown();

    std::unique_ptr<AudioService> ownedAudio_;
    bool quitRequested_ = false;
};

}  // namespace engine

#pragma once

#include <functional>
#include <string>

#include "engine/app/GLContextAttributes.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/event/TouchPhase.h"
#include "engine/platform/TextInput.h"

namespace engine {

// Where the game is shown and where its input comes from: a desktop window or nothing at all
// (headless runs). The view keeps the Director's frame size equal to its drawable size, so the
// design resolution follows every resize, and queues the pointer as one touch. One view is
// installed process-wide. Main thread only.
class View : public Ref {
public:
    using LifecycleHandler = std::function<void()>;
    using TextInputHandler = std::function<void(const TextInput& input)>;

    // The drawable size in pixels.
    virtual Size getFrameSize() const = 0;
    // Handles every waiting input and window event; with none waiting, first waits up to
    // `waitSeconds` for one.
    virtual void pollEvents(double waitSeconds) = 0;
    // Whether frames drawn into render target 0 are seen (a window) or go nowhere.
    virtual bool hasFramebuffer() const = 0;
    // Shows the frame just drawn.
    virtual void swapBuffers() = 0;

    // False when there is no clipboard to write to.
    virtual bool setClipboardText(const std::string& text) = 0;
    virtual std::string getClipboardText() const = 0;
    // Opens an "http" or "https" address in the desktop's browser; false for any other address
    // (a file or program must never be started from here) or when no browser could be asked.
    virtual bool openURL(const std::string& url) = 0;

    // While on, typed text reaches the text input handler (the edit box that has the focus).
    virtual void startTextInput() = 0;
    virtual void stopTextInput() = 0;
    virtual bool isTextInputActive() const = 0;
    void setTextInputHandler(TextInputHandler handler) { textInputHandler_ = std::move(handler); }

    // Called when the view goes out of sight (minimised) and when it comes back.
    void setLifecycleHandlers(LifecycleHandler didEnterBackground,
                              LifecycleHandler willEnterForeground);
    bool isInBackground() const { return inBackground_; }

    // Asks the frame loop to end (the window's close button, or the program itself).
    void close() { closeRequested_ = true; }
    bool shouldClose() const { return closeRequested_; }

    // Asked for by the application before the view is made; windows made later use them.
    static void setGLContextAttributes(const GLContextAttributes& attributes);
    static const GLContextAttributes& getGLContextAttributes();

    // The installed view, retained while installed; installing none first is a programmer error.
    static View& current();
    static bool hasCurrent();
    // Installs `view` (retained); null uninstalls and releases the old one.
    static void setCurrent(View* view);

    static bool isWebAddress(const std::string& url);

protected:
    View() = default;

    // Makes `frameSize` the Director's frame size.
    void applyFrameSize(const Size& frameSize);
    // A pointer sample at frame pixels (origin at the top left) as touch 0 in world points.
    void queuePointer(TouchPhase phase, float frameX, float frameY);
    // Ends a pressed pointer as cancelled (the window lost the focus or went away).
    void cancelPointer();
    bool isPointerDown() const { return pointerDown_; }
    void enterBackground();
    void enterForeground();
    void deliverTextInput(const TextInput& input);
    // Makes the Renderer draw through OpenGL with the context current now; no texture may
    // exist yet. Undone by `removeGLBackend`, to be called with the same context current.
    void installGLBackend();
    void removeGLBackend();

private:
    const void* glBackend_ = nullptr;  // the Renderer's backend installed by this view
    TextInputHandler textInputHandler_;
    LifecycleHandler didEnterBackground_;
    LifecycleHandler willEnterForeground_;
    Vec2 lastPointer_;
    bool pointerDown_ = false;
    bool inBackground_ = false;
    bool closeRequested_ = false;
};

}  // namespace engine

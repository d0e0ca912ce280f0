#pragma once

#include <cstdint>
#include <string>

#include "engine/app/View.h"

struct SDL_Window;
union SDL_Event;
struct SDL_WindowEvent;

namespace engine {

// A resizable desktop window with an OpenGL context (the attributes of
// `View::getGLContextAttributes()`; a compatibility context, driven at OpenGL ES 2.0 level).
// The left mouse button is touch 0; minimising and restoring the window are the application's
// background and foreground.
class SdlView : public View {
public:
    static constexpr int kDefaultWidth = 1366;
    static constexpr int kDefaultHeight = 768;

    // Null when no window or context can be made (no video driver).
    static SdlView* create(const std::string& title, int width = kDefaultWidth,
                           int height = kDefaultHeight);
    bool init(const std::string& title, int width, int height);
    ~SdlView() override;

    Size getFrameSize() const override;
    void pollEvents(double waitSeconds) override;
    bool hasFramebuffer() const override { return true; }
    void swapBuffers() override;

    bool setClipboardText(const std::string& text) override;
    std::string getClipboardText() const override;
    bool openURL(const std::string& url) override;

    void startTextInput() override;
    void stopTextInput() override;
    bool isTextInputActive() const override;

    std::string getTitle() const;
    std::uint32_t getWindowId() const;
    // What the context was made with, which may exceed what was asked for.
    GLContextAttributes getObtainedAttributes() const;

private:
    bool createContext();
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(int keyCode);
    // A mouse position in window coordinates as frame pixels (they differ on high-DPI screens).
    void queueMouse(TouchPhase phase, int windowX, int windowY);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoInitialised_ = false;
};

}  // namespace engine

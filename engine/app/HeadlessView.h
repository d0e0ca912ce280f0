#pragma once

#include <memory>
#include <string>

#include "engine/app/View.h"

namespace engine {

class OffscreenGLContext;

// A view without a window, for demo runs and tools on machines without a display: a fixed
// frame size, no input, a clipboard of its own, and no browser to open. It draws nowhere (the
// null backend), or through OpenGL on an off-screen EGL context so that screenshots can be
// taken.
class HeadlessView : public View {
public:
    enum class Rendering { Null, OffscreenGL };

    // Null when off-screen OpenGL is asked for and EGL offers no context.
    static HeadlessView* create(const Size& frameSize, Rendering rendering = Rendering::Null);
    bool init(const Size& frameSize, Rendering rendering);
    HeadlessView();
    ~HeadlessView() override;

    Size getFrameSize() const override { return frameSize_; }
    // Nothing arrives; sleeps for `waitSeconds`, so the frame loop keeps its pace.
    void pollEvents(double waitSeconds) override;
    // Frames are not drawn: there is nothing to show them on (screenshots draw on demand).
    bool hasFramebuffer() const override { return false; }
    void swapBuffers() override {}

    bool setClipboardText(const std::string& text) override;
    std::string getClipboardText() const override { return clipboard_; }
    bool openURL(const std::string& url) override;

    void startTextInput() override { textInputActive_ = true; }
    void stopTextInput() override { textInputActive_ = false; }
    bool isTextInputActive() const override { return textInputActive_; }
    // Text typed by a script or a test, delivered as the keyboard's would be.
    void typeText(const TextInput& input) { deliverTextInput(input); }

private:
    std::unique_ptr<OffscreenGLContext> context_;
    Size frameSize_;
    std::string clipboard_;
    bool textInputActive_ = false;
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/platform/View.h"

namespace engine {

// A view without a window, for demo runs and tools on machines without a display: a fixed
// frame size, no input, a clipboard of its own, and no browser to open.
class HeadlessView : public View {
public:
    static HeadlessView* create(const Size& frameSize);
    bool init(const Size& frameSize);

    Size getFrameSize() const override { return frameSize_; }
    // Nothing arrives; sleeps for `waitSeconds`, so the frame loop keeps its pace.
    void pollEvents(double waitSeconds) override;
    void swapBuffers() override {}

    bool setClipboardText(const std::string& text) override;
    std::string getClipboardText() const override { return clipboard_; }
    bool openURL(const std::string& url) override;

    void startTextInput() override { textInputActive_ = true; }
    void stopTextInput() override { textInputActive_ = false; }
    bool isTextInputActive() const override { return textInputActive_; }

private:
    Size frameSize_;
    std::string clipboard_;
    bool textInputActive_ = false;
};

}  // namespace engine

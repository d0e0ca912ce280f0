/*
 * Stands in for a window by keeping the frame size and clipboard in memory and sleeping instead of
 * waiting for events. With off-screen rendering it also owns a GL context.
 */
#include "engine/app/HeadlessView.h"

#include <chrono>
#include <thread>

#include "engine/render/OffscreenGLContext.h"

namespace engine {

HeadlessView* HeadlessView::create(const Size& frameSize, Rendering rendering) {
    return createAutoreleased<HeadlessView>(frameSize, rendering);
}

// Defined here, where OffscreenGLContext is a complete type, because the unique_ptr member needs
// that to destroy it.
HeadlessView::HeadlessView() = default;

HeadlessView::~HeadlessView() {
    // The backend goes first, since the context member is destroyed only after this body.
    if (context_) {
        removeGLBackend();
    }
}

bool HeadlessView::init(const Size& frameSize, Rendering rendering) {
    if (frameSize.width <= 0.0f || frameSize.height <= 0.0f) {
        return false;
    }
    if (rendering == Rendering::OffscreenGL) {
        context_ = OffscreenGLContext::create();
        if (!context_) {
            return false;
        }
        installGLBackend();
    }
    frameSize_ = frameSize;
    applyFrameSize(frameSize_);
    return true;
}

void HeadlessView::pollEvents(double waitSeconds) {
    if (waitSeconds > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(waitSeconds));
    }
}

bool HeadlessView::setClipboardText(const std::string& text) {
    clipboard_ = text;
    return true;
}

bool HeadlessView::openURL(const std::string& /*url*/) {
    return false;  // no desktop, no browser
}

}  // namespace engine

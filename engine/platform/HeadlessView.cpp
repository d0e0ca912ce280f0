/*
 * Stands in for a window by keeping frame size, clipboard and text-input state in memory, and by
 * sleeping where a real view would wait for events.
 */
#include "engine/platform/HeadlessView.h"

#include <chrono>
#include <thread>

namespace engine {

HeadlessView* HeadlessView::create(const Size& frameSize) {
    return createAutoreleased<HeadlessView>(frameSize);
}

bool HeadlessView::init(const Size& frameSize) {
    if (frameSize.width <= 0.0f || frameSize.height <= 0.0f) {
        return false;
    }
    // Stored before it is applied, so `getFrameSize` already gives the new size during the next
    // call.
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

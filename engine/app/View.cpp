/*
 * Keeps the one installed view and the OpenGL attributes requested for later windows, and holds
 * the behaviour that concrete views share. A derived view feeds it window sizes, pointer samples
 * and lifecycle changes; these go on to the Director, its event dispatcher or the registered
 * handlers. The pressed state and last position of the pointer are remembered between samples, so
 * a touch can be cancelled without a new position.
 */
#include "engine/app/View.h"

#include <memory>
#include <string_view>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr int kPointerTouchId = 0;

// Being a function-local static, the reference is built on first use, so calls during static
// initialisation also find it ready.
RefPtr<View>& installedView() {
    static RefPtr<View> view;
    return view;
}

GLContextAttributes& requestedAttributes() {
    static GLContextAttributes attributes;
    return attributes;
}

}  // namespace

View& View::current() {
    ENGINE_ASSERT(installedView() != nullptr);
    return *installedView();
}

bool View::hasCurrent() {
    return installedView() != nullptr;
}

void View::setCurrent(View* view) {
    installedView() = view;
}

void View::setGLContextAttributes(const GLContextAttributes& attributes) {
    requestedAttributes() = attributes;
}

const GLContextAttributes& View::getGLContextAttributes() {
    return requestedAttributes();
}

bool View::isWebAddress(const std::string& url) {
    const auto hasScheme = [&url](std::string_view scheme) {
        if (url.size() <= scheme.size()) {
            return false;
        }
        for (std::size_t index = 0; index < scheme.size(); ++index) {
            const char lower = static_cast<char>(url[index] | 0x20);
            if (lower != scheme[index]) {
                return false;
            }
        }
        return true;
    };
    return hasScheme("http://") || hasScheme("https://");
}

void View::setLifecycleHandlers(LifecycleHandler didEnterBackground,
                                LifecycleHandler willEnterForeground) {
    didEnterBackground_ = std::move(didEnterBackground);
    willEnterForeground_ = std::move(willEnterForeground);
}

void View::applyFrameSize(const Size& frameSize) {
    Director::getInstance()->setFrameSize(frameSize);
}

void View::queuePointer(TouchPhase phase, float frameX, float frameY) {
    if (phase != TouchPhase::Began && !pointerDown_) {
        return;  // the pointer moves over the view without a button held
    }
    Director* director = Director::getInstance();
    const float scale = director->getFrameScale();
    const Vec2 origin = director->getVisibleOrigin();
    // Frame y grows downwards and world y upwards, hence the flip. With height 768, scale 2 and
    // origin (10, 0), frame point (200, 168) becomes (110, 300).
    lastPointer_ = {origin.x + frameX / scale,
                    origin.y + (director->getFrameSize().height - frameY) / scale};
    pointerDown_ = phase == TouchPhase::Began || phase == TouchPhase::Moved;
    director->getEventDispatcher().queueTouch(phase, kPointerTouchId, lastPointer_);
}

void View::cancelPointer() {
    if (!pointerDown_) {
        return;
    }
    pointerDown_ = false;
    Director::getInstance()->getEventDispatcher().queueTouch(TouchPhase::Cancelled, kPointerTouchId,
                                                             lastPointer_);
}

void View::enterBackground() {
    if (inBackground_) {
        return;
    }
    // The touch is cancelled first, so its end is already queued when the application's handler
    // runs.
    cancelPointer();
    inBackground_ = true;
    if (didEnterBackground_) {
        didEnterBackground_();
    }
}

void View::enterForeground() {
    if (!inBackground_) {
        return;
    }
    inBackground_ = false;
    if (willEnterForeground_) {
        willEnterForeground_();
    }
}

void View::deliverTextInput(const TextInput& input) {
    if (textInputHandler_ && isTextInputActive()) {
        textInputHandler_(input);
    }
}

void View::installGLBackend() {
    auto backend = std::make_unique<GLRenderBackend>();
    // Ownership moves to the Renderer below; this pointer serves only to recognise the backend
    // later.
    glBackend_ = backend.get();
    Renderer::getInstance()->setBackend(std::move(backend));
}

void View::removeGLBackend() {
    Renderer* renderer = Renderer::getInstance();
    // A backend that someone else has installed since then is left in place.
    if (glBackend_ && &renderer->getBackend() == glBackend_) {
        renderer->setBackend(nullptr);
    }
    glBackend_ = nullptr;
}

}  // namespace engine

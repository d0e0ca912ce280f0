/*
 * Opens an SDL window with an OpenGL context and turns SDL events into View calls for pointer,
 * text, frame size, background and close. init() acquires the video subsystem, the window and the
 * context in that order; the destructor releases them in reverse and checks each one, since init()
 * can stop partway. Each poll empties the event queue through handleEvent(), which hands window
 * events and keys to their own handlers.
 */
#include "engine/app/SdlView.h"

#include <cmath>

#include <SDL.h>

namespace engine {
namespace {

// The context is made at OpenGL 2.1, the desktop level that covers OpenGL ES 2.0.
constexpr int kContextMajorVersion = 2;
constexpr int kContextMinorVersion = 1;

// SDL applies these attributes when the window and context are created, so they must be set before
// SDL_CreateWindow. They are requests; getObtainedAttributes() reads what the driver gave.
void requestContextAttributes(const GLContextAttributes& attributes) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kContextMajorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kContextMinorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

}  // namespace

SdlView* SdlView::create(const std::string& title, int width, int height) {
    return createAutoreleased<SdlView>(title, width, height);
}

bool SdlView::init(const std::string& title, int width, int height) {
    if (width <= 0 || height <= 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    // Set only after the subsystem has started, so the destructor pairs one SDL_QuitSubSystem with
    // it.
    videoInitialised_ = true;
    requestContextAttributes(getGLContextAttributes());
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_ || !createContext()) {
        return false;
    }
    // SDL starts with text input on; an edit box turns it on when it takes the focus.
    SDL_StopTextInput();
    // On a high-density display the drawable can have more pixels than the size asked for, so the
    // real size is passed on.
    applyFrameSize(getFrameSize());
    return true;
}

bool SdlView::createContext() {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
        return false;
    }
    SDL_GL_SetSwapInterval(1);  // vertical sync where the driver offers it
    // The backend makes its GL objects in the current context, so it is installed only once
    // SDL_GL_MakeCurrent has succeeded.
    installGLBackend();
    return true;
}

SdlView::~SdlView() {
    if (context_) {
        // The backend's GL objects go with the context they were made in.
        SDL_GL_MakeCurrent(window_, context_);
        removeGLBackend();
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (videoInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Size SdlView::getFrameSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

std::string SdlView::getTitle() const {
    return SDL_GetWindowTitle(window_);
}

std::uint32_t SdlView::getWindowId() const {
    return SDL_GetWindowID(window_);
}

GLContextAttributes SdlView::getObtainedAttributes() const {
    GLContextAttributes obtained;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &obtained.redBits);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &obtained.greenBits);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &obtained.blueBits);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &obtained.alphaBits);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &obtained.depthBits);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &obtained.stencilBits);
    return obtained;
}

void SdlView::pollEvents(double waitSeconds) {
    SDL_Event event;
    // Rounded down: 0.0169 seconds waits up to 16 milliseconds, and less than one millisecond does
    // not wait at all.
    const auto waitMilliseconds = static_cast<int>(std::floor(waitSeconds * 1000.0));
    if (waitMilliseconds > 0 && SDL_WaitEventTimeout(&event, waitMilliseconds) == 1) {
        handleEvent(event);
    }
    // The rest of the queue is handled without blocking, whether or not the wait brought an event.
    while (SDL_PollEvent(&event) == 1) {
        handleEvent(event);
    }
}

void SdlView::swapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void SdlView::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            close();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_WINDOWEVENT:
            // SDL has one queue for all its windows, so events of other windows are skipped.
            if (event.window.windowID == getWindowId()) {
                handleWindowEvent(event.window);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                queueMouse(
                    event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended,
                    event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the pointer is down, so hovering queues nothing.
            if (isPointerDown()) {
                queueMouse(TouchPhase::Moved, event.motion.x, event.motion.y);
            }
            break;
        case SDL_TEXTINPUT:
            deliverTextInput({TextInput::Kind::Text, event.text.text});
            break;
        case SDL_TEXTEDITING:
            // Text an input method is still composing; the finished text arrives as SDL_TEXTINPUT.
            deliverTextInput({TextInput::Kind::Composition, event.edit.text});
            break;
        case SDL_KEYDOWN:
            // Repeats of a held key are not filtered out, so holding Backspace keeps deleting.
            handleKey(event.key.keysym.sym);
            break;
        default:
            break;
    }
}

void SdlView::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        // Sent for resizes by the user and for those made through SDL calls alike.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            applyFrameSize(getFrameSize());
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Without focus the button's release may not arrive here, so the touch is cancelled
            // now.
            cancelPointer();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            close();
            break;
        default:
            break;
    }
}

void SdlView::handleKey(int keyCode) {
    // These keys bring no SDL_TEXTINPUT event and are delivered as kinds of their own. Printable
    // keys are left out, or their text would arrive twice.
    if (keyCode == SDLK_BACKSPACE) {
        deliverTextInput({TextInput::Kind::Backspace, {}});
    } else if (keyCode == SDLK_RETURN || keyCode == SDLK_KP_ENTER) {
        deliverTextInput({TextInput::Kind::Return, {}});
    }
}

void SdlView::queueMouse(TouchPhase phase, int windowX, int windowY) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const Size frame = getFrameSize();
    // SDL reports the mouse in window units, but the frame is in pixels: with a window 800 wide
    // and a drawable of 1600, x = 100 becomes 200. A window size of zero keeps the scale at 1 and
    // avoids a division by zero.
    const float scaleX = windowWidth > 0 ? frame.width / static_cast<float>(windowWidth) : 1.0f;
    const float scaleY = windowHeight > 0 ? frame.height / static_cast<float>(windowHeight) : 1.0f;
    queuePointer(phase, static_cast<float>(windowX) * scaleX, static_cast<float>(windowY) * scaleY);
}

bool SdlView::setClipboardText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string SdlView::getClipboardText() const {
    // SDL allocates this string for the caller, so it is copied and then released with SDL_free,
    // which accepts null.
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

bool SdlView::openURL(const std::string& url) {
    // The address check comes first, so text it rejects does not reach SDL_OpenURL.
    return isWebAddress(url) && SDL_OpenURL(url.c_str()) == 0;
}

void SdlView::startTextInput() {
    SDL_StartTextInput();
}

void SdlView::stopTextInput() {
    SDL_StopTextInput();
}

bool SdlView::isTextInputActive() const {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

}  // namespace engine

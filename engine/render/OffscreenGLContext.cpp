/*
 * Makes a GLES2 context current without a surface, giving up with null at the first EGL feature
 * that is lacking. The client extensions are asked before there is a display, the display's own
 * extensions only after it is initialised. Once the context is current, the returned object owns
 * it and releases it in its destructor.
 */
#include "engine/render/OffscreenGLContext.h"

#include <cstring>

#include <epoxy/egl.h>

namespace engine {
namespace {

// Looks for a whole word in a space-separated list, since one extension's name can be the start of
// another's. A null list, which EGL returns when the query fails, holds nothing. `name` must not
// be empty, as the search advances by its length.
bool hasExtension(const char* extensions, const char* name) {
    if (!extensions) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* found = std::strstr(extensions, name); found;
         found = std::strstr(found + length, name)) {
        // The first test guards `found[-1]`, which would otherwise read before the string.
        const bool starts = found == extensions || found[-1] == ' ';
        const bool ends = found[length] == ' ' || found[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<OffscreenGLContext> OffscreenGLContext::create() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        return nullptr;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        return nullptr;
    }
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // The context is made without a config and bound without surfaces, which needs both
    // extensions. `eglBindAPI` must precede `eglCreateContext`, as it decides which API the
    // context is for.
    if (!hasExtension(extensions, "EGL_KHR_surfaceless_context") ||
        !hasExtension(extensions, "EGL_KHR_no_config_context") || !eglBindAPI(EGL_OPENGL_ES_API)) {
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        return nullptr;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // No object owns the context yet, so it is destroyed here.
        eglDestroyContext(display, context);
        return nullptr;
    }
    return std::unique_ptr<OffscreenGLContext>(new OffscreenGLContext(display, context));
}

// The display stays initialised: EGL hands every caller the same display, and terminating it
// would end any other context made on it (and Mesa's driver state is kept, not leaked).
OffscreenGLContext::~OffscreenGLContext() {
    // Unbinds first, because EGL puts off destroying a context that is still current. It acts on
    // the calling thread, so the object belongs on the thread that created it.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

}  // namespace engine

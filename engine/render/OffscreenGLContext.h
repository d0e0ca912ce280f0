#pragma once

#include <memory>

namespace engine {

// An OpenGL ES 2.0 context without any window or display server: EGL's surfaceless platform
// (EGL_PLATFORM_SURFACELESS_MESA; Mesa's llvmpipe on machines without a GPU). It has no
// default framebuffer: passes draw into render targets. Current on the creating thread from
// `create` until destroyed.
class OffscreenGLContext {
public:
    // The current context, or null when EGL offers no surfaceless GLES2 context.
    static std::unique_ptr<OffscreenGLContext> create();
    ~OffscreenGLContext();
    OffscreenGLContext(const OffscreenGLContext&) = delete;
    OffscreenGLContext& operator=(const OffscreenGLContext&) = delete;

private:
    OffscreenGLContext(void* display, void* context) : display_(display), context_(context) {}

    void* display_;
    void* context_;
};

}  // namespace engine

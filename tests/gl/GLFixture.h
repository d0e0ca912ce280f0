#pragma once

#include <cstdlib>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenGLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/testing/Harness.h"

// A headless engine drawing through OpenGL ES 2.0 on an off-screen EGL context, always on
// Mesa's software rasteriser (llvmpipe) so that pictures are the same on every machine.
class GLFixture : public ::testing::Test {
protected:
    GLFixture() {
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        context_ = engine::OffscreenGLContext::create();
        if (context_) {
            engine::Renderer::getInstance()->setBackend(
                std::make_unique<engine::GLRenderBackend>());
        }
    }
    ~GLFixture() override {
        harness_.reset();
        engine::Renderer::destroyInstance();
        context_.reset();
    }

    void SetUp() override {
        ASSERT_NE(context_, nullptr) << "no surfaceless EGL context (libegl-mesa0 missing?)";
    }

    engine::testing::Harness& harness() { return *harness_; }

    // Design and frame of `width` x `height`, so that one point is one pixel.
    void useDesignSize(int width, int height) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        harness_->director().setFrameSize({w, h});
        harness_->director().setDesignResolutionSize(w, h, engine::ResolutionPolicy::FixedHeight);
    }

    static engine::Color4B pixelAt(const engine::Image& image, int x, int y) {
        const auto offset =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.getWidth()) +
             static_cast<std::size_t>(x)) *
            4;
        const auto& pixels = image.getPixels();
        return {pixels[offset], pixels[offset + 1], pixels[offset + 2], pixels[offset + 3]};
    }

private:
    std::unique_ptr<engine::testing::Harness> harness_ =
        std::make_unique<engine::testing::Harness>();
    std::unique_ptr<engine::OffscreenGLContext> context_;
};

/*
 * Shared base of the render tests: it starts an engine that draws to a recording backend and
 * offers helpers that make one-coloured images and textures in memory.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Color4B.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/Harness.h"

// A headless engine on the null backend. Ending it checks that every texture, program and
// render target the test made was destroyed.
class RenderFixture : public ::testing::Test {
protected:
    ~RenderFixture() override {
        // The harness must end before the renderer it uses. Derived fixtures have released their
        // own members by now, so what they held is not mistaken for a leak.
        harness_.reset();
        engine::Renderer::destroyInstance();
    }

    engine::testing::Harness& harness() { return *harness_; }

    static engine::NullRenderBackend& nullBackend() {
        // The cast to a reference throws if another backend is active.
        return dynamic_cast<engine::NullRenderBackend&>(
            engine::Renderer::getInstance()->getBackend());
    }

    static engine::Image solidImage(int width, int height, engine::Color4B color) {
        std::vector<std::uint8_t> pixels;
        // Four bytes per pixel: 3 by 2 needs 24.
        pixels.reserve(static_cast<std::size_t>(width * height) * 4);
        for (int index = 0; index < width * height; ++index) {
            pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
        }
        // Colours are given unscaled; the image applies alpha itself.
        return engine::Image::fromStraightAlpha(width, height, std::move(pixels));
    }

    static engine::Texture2D* solidTexture(int width, int height,
                                           engine::Color4B color = {255, 255, 255, 255}) {
        return engine::Texture2D::create(solidImage(width, height, color));
    }

private:
    std::unique_ptr<engine::testing::Harness> harness_ =
        std::make_unique<engine::testing::Harness>();
};

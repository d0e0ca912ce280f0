// Rendering costs. GL: a frame of N alpha-blended 48 x 48 sprites of one sheet at 1366 x 768,
// drawn off-screen on Mesa's llvmpipe and waited for; `sprites_in_16_7ms` is how many such
// sprites fit in one 60 Hz frame at the measured speed. Null: the CPU cost of a frame of 2,000
// sprites of four sheets (command build, transforms, batching) with their parent moving.
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/director/Director.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenGLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

namespace {

// Both benchmarks spread their sprites over this area; the GL one also uses it as the pixel size
// of its render target.
constexpr int kFrameWidth = 1366;
constexpr int kFrameHeight = 768;

// Builds a 128 x 128 checkerboard of opaque and alpha 160 texels, so drawing it involves real
// blending. `shade` fills the red channel, and each call makes a texture of its own even for an
// equal shade.
engine::Texture2D* sheetTexture(std::uint8_t shade) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const auto alpha = static_cast<std::uint8_t>((x + y) % 2 == 0 ? 255 : 160);
            pixels.insert(pixels.end(), {shade, static_cast<std::uint8_t>(x * 2), 90, alpha});
        }
    }
    return engine::Texture2D::create(engine::Image::fromStraightAlpha(128, 128, std::move(pixels)));
}

// `count` sprites under one container; consecutive runs of `run` sprites share a sheet.
engine::Node* spriteField(const std::vector<engine::Texture2D*>& sheets, int count, int run) {
    engine::Node* field = engine::Node::create();
    for (int index = 0; index < count; ++index) {
        // The run number wraps around the sheets: with four sheets and runs of 250, sprites 0 to
        // 249 take sheet 0, 250 to 499 sheet 1, and sprite 1000 is back at sheet 0. `run` must not
        // be 0 and `sheets` must not be empty, as both are divisors.
        engine::Texture2D* sheet = sheets[static_cast<std::size_t>(index / run) % sheets.size()];
        engine::Sprite* sprite = engine::Sprite::createWithTexture(sheet, {0, 0, 48, 48});
        // Scatters the sprites in a repeatable way: sprite 15 lands at x = 1455 % 1366 = 89 and y
        // = 915 % 768 = 147.
        sprite->setPosition(static_cast<float>((index * 97) % kFrameWidth),
                            static_cast<float>((index * 61) % kFrameHeight));
        sprite->setRotation(static_cast<float>(index % 30));
        field->addChild(sprite);
    }
    return field;
}

void BM_GLFrameOfSprites(benchmark::State& state) {
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // Mesa reads the environment variable when it picks its driver, so it has to be set before the
    // context is created.
    auto context = engine::OffscreenGLContext::create();
    if (!context) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    {
        // This scope ends the harness and the picture's reference before the renderer is
        // destroyed, while the context outside it still lives.
        engine::testing::Harness harness;
        engine::Renderer* renderer = engine::Renderer::getInstance();
        renderer->setBackend(std::make_unique<engine::GLRenderBackend>());
        const auto count = static_cast<int>(state.range(0));
        engine::Scene* scene = harness.runScene(engine::Scene::create());
        // With `count` as the run length too, index / run is 0 for every sprite, so all share the
        // one sheet.
        scene->addChild(spriteField({sheetTexture(200)}, count, count));
        const engine::RefPtr<engine::Texture2D> picture =
            engine::Texture2D::createEmpty(kFrameWidth, kFrameHeight);
        engine::PassDescription pass;
        pass.target =
            renderer->getBackend().createRenderTarget(picture->getId(), kFrameWidth, kFrameHeight);
        pass.pixelWidth = kFrameWidth;
        pass.pixelHeight = kFrameHeight;
        pass.pointSize = harness.director().getWinSize();
        pass.clearColor = engine::Color4F{0, 0, 0, 1};
        for (auto _ : state) {
            renderer->render(*scene, pass);
            // GL may queue commands and return early; without this wait the loop would time their
            // submission instead of the drawing.
            renderer->getBackend().finish();
        }
        renderer->getBackend().destroyRenderTarget(pass.target);
        // kIsRate divides by the elapsed time: 100 frames of 1000 sprites in 2 s give 1000 * 100 *
        // 0.0167 / 2 = 835 sprites.
        state.counters["sprites_in_16_7ms"] = benchmark::Counter(
            static_cast<double>(count) * static_cast<double>(state.iterations()) * 0.0167,
            benchmark::Counter::kIsRate);
    }
    engine::Renderer::destroyInstance();
}
BENCHMARK(BM_GLFrameOfSprites)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

void BM_NullFrameOf2000Sprites(benchmark::State& state) {
    {
        engine::testing::Harness harness;
        engine::Renderer* renderer = engine::Renderer::getInstance();
        engine::Scene* scene = harness.runScene(engine::Scene::create());
        const std::vector<engine::Texture2D*> sheets = {sheetTexture(50), sheetTexture(100),
                                                        sheetTexture(150), sheetTexture(200)};
        // 2000 sprites in runs of 250 make eight runs, so each of the four sheets comes up twice
        // and neighbouring runs differ in texture.
        engine::Node* field = spriteField(sheets, 2000, 250);
        scene->addChild(field);
        float offset = 0.0f;
        std::size_t drawCalls = 0;
        for (auto _ : state) {
            // Climbs by 0.5 up to 10.5 and then returns to 0, so the parent's position differs
            // from the previous frame's in every iteration.
            offset = offset > 10.0f ? 0.0f : offset + 0.5f;
            field->setPosition(offset, 0.0f);
            drawCalls = renderer->renderScene(*scene).drawCalls;
        }
        state.counters["draw_calls"] = static_cast<double>(drawCalls);
    }
    engine::Renderer::destroyInstance();
}
BENCHMARK(BM_NullFrameOf2000Sprites)->Unit(benchmark::kMicrosecond)->Repetitions(10);

}  // namespace

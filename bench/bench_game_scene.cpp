// The game scene's frame budgets. Null backend: one frame (update, command build, batching) of
// theme 6 during the win show of all 243 lines, and while the reels turn; budget 1 ms median
// on one core. GL backend (off-screen, Mesa's llvmpipe): the draw calls of a frame at rest and
// during the 243-line win show; budgets 12 and 16, with the batch breaks by reason.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "config/BuildConfig.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/OffscreenGLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/timeline/SceneFileLoader.h"
#include "game/GameScene.h"
#include "game/LineLayer.h"
#include "net/Server.h"
#include "tests/support/GameHarness.h"
#include "ui/ResourceNames.h"

namespace {

constexpr int kFrameWidth = 1366;
constexpr int kFrameHeight = 768;
const GameInfo kTheme6{6, 13, 243, "5,10,20,50,100,200"};

// Theme 6 open on the generated content, signed in, its spin request never answered.
class GameSceneBench {
public:
    explicit GameSceneBench(bool gl) {
        if (gl) {
            engine::Renderer::getInstance()->setBackend(
                std::make_unique<engine::GLRenderBackend>());
        }
        engine::Texture2D::setTextureDecryptionKey(config::kTextureKey);
        engine::FileUtils& files = *engine::FileUtils::getInstance();
        files.setResourceRoot(std::string(SLOTS_BINARY_DIR) + "/content");
        files.setSearchPaths({"sound", "data", "hd"});
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(ResourceNames::kMainSheet);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            ResourceNames::kMessageSheet);
        game_.signIn();
        Server::setUserCoins(1e9);
        game_.answerEvery("loadscatterandbonus", ScriptedAnswer::json(R"({"status":"ok"})"));
        game_.answerEvery("spin", ScriptedAnswer::never());
        scene_ = GameScene::create(kTheme6);
        game_.runScene(scene_);
        game_.stepFrames(3);
    }
    ~GameSceneBench() {
        game_.runScene(engine::Scene::create());
        game_.stepFrames(2);
        engine::SceneFileLoader::destroyInstance();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    void startWinShow() {
        std::vector<int> lines(243);
        for (int line = 0; line < 243; ++line) {
            lines[static_cast<std::size_t>(line)] = line;
        }
        const std::vector<int> symbols = {0, 1, 2, 9, 4, 1, 9, 3, 4, 5, 9, 3, 4, 5, 0};
        scene_->getLineLayer()->lineDraw(lines, symbols, kTheme6.elemnum);
        game_.stepFrames(130);  // into the show of the single lines
    }
    void startReels() {
        scene_->spin();
        game_.stepFrames(150);  // past the eased start
    }

    GameHarness game_;
    GameScene* scene_ = nullptr;
};

void nullFrames(benchmark::State& state, bool winShow) {
    {
        GameSceneBench bench(false);
        if (winShow) {
            bench.startWinShow();
        } else {
            bench.startReels();
        }
        // The harness's frame updates the scene; the render builds and batches its commands.
        engine::Renderer* renderer = engine::Renderer::getInstance();
        std::size_t drawCalls = 0;
        for (auto _ : state) {
            bench.game_.stepFrames(1);
            drawCalls = renderer->renderScene(*bench.scene_).drawCalls;
        }
        state.counters["draw_calls"] = static_cast<double>(drawCalls);
    }
    engine::Renderer::destroyInstance();
}

void BM_NullFrameDuring243LineWinShow(benchmark::State& state) {
    nullFrames(state, true);
}
BENCHMARK(BM_NullFrameDuring243LineWinShow)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_NullFrameWhileReelsTurn(benchmark::State& state) {
    nullFrames(state, false);
}
BENCHMARK(BM_NullFrameWhileReelsTurn)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Draws the scene off-screen through OpenGL; `draw_calls` is the frame's count.
void glFrames(benchmark::State& state, bool winShow) {
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    auto context = engine::OffscreenGLContext::create();
    if (!context) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    {
        GameSceneBench bench(true);
        if (winShow) {
            bench.startWinShow();
        }
        engine::Renderer* renderer = engine::Renderer::getInstance();
        const engine::RefPtr<engine::Texture2D> picture =
            engine::Texture2D::createEmpty(kFrameWidth, kFrameHeight);
        engine::PassDescription pass;
        pass.target =
            renderer->getBackend().createRenderTarget(picture->getId(), kFrameWidth, kFrameHeight);
        pass.pixelWidth = kFrameWidth;
        pass.pixelHeight = kFrameHeight;
        pass.pointSize = bench.game_.engine().director().getWinSize();
        pass.clearColor = engine::Color4F{0, 0, 0, 1};
        engine::FrameStats stats;
        for (auto _ : state) {
            stats = renderer->render(*bench.scene_, pass);
            renderer->getBackend().finish();
        }
        renderer->getBackend().destroyRenderTarget(pass.target);
        state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
        // Why batches ended: a texture, program or blend change, or a clipping step between.
        state.counters["breaks_texture"] = static_cast<double>(stats.breaks.texture);
        state.counters["breaks_program"] = static_cast<double>(stats.breaks.program);
        state.counters["breaks_blend"] = static_cast<double>(stats.breaks.blend);
        state.counters["breaks_callback"] = static_cast<double>(stats.breaks.callback);
    }
    engine::Renderer::destroyInstance();
}

void BM_GLDrawCallsAtRest(benchmark::State& state) {
    glFrames(state, false);
}
BENCHMARK(BM_GLDrawCallsAtRest)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GLDrawCallsDuring243LineWinShow(benchmark::State& state) {
    glFrames(state, true);
}
BENCHMARK(BM_GLDrawCallsDuring243LineWinShow)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

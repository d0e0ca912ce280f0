// Every screen's frame, entered from the lobby of a guest against the embedded server (the
// game as it plays, ScreenVisits): on the null backend (update, command build, batching; budget
// 2 ms median, the game scene's win show is bench_game_scene's) and on off-screen GL through
// Mesa's llvmpipe (the drawing finished each frame). Counters: the frame's median and p99 in
// milliseconds, the draw calls of the settled screen (at rest) and the most of any frame from
// its opening on (animating); budget 24 (the game scene 12 / 16), with the settled screen's batch
// breaks by reason; and the labels shown.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/EmbeddedServer.h"
#include "app/HeadlessSession.h"
#include "app/ScreenVisits.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "net/Server.h"
#include "tests/support/TemporaryPlayerStore.h"

namespace {

using Rendering = engine::HeadlessView::Rendering;

// One game for the whole program, started by the first benchmark; the program runs the
// benchmarks of one rendering (filter BM_NullFrame or BM_GLFrame), the player signed in once.
class ScreenBench {
public:
    static ScreenBench& instance() {
        static ScreenBench bench;
        return bench;
    }
    HeadlessSession* session(Rendering rendering) {
        if (!session_ || rendering_ != rendering) {
            start(rendering);
        }
        return session_.get();
    }
    // Before the process's statics go (the autorelease pool among them).
    void stop() {
        session_.reset();
        server_.stop();
    }

private:
    ScreenBench() {
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        engine::FileUtils::getInstance()->setResourceRoot(std::string(SLOTS_BINARY_DIR) +
                                                          "/content");
        std::string error;
        if (server_.start(store_.directory(), error)) {
            Server::setBaseUrl(server_.baseUrl());
        }
    }
    void start(Rendering rendering) {
        session_.reset();
        rendering_ = rendering;
        session_ = std::make_unique<HeadlessSession>(HeadlessSession::UnixTime::System, rendering);
        std::string error;
        if (!session_->start(error) || !ScreenVisits::reachLobby(*session_)) {
            session_.reset();
        }
    }

    TemporaryPlayerStore store_{"bench-screens-0001"};
    EmbeddedServer server_;
    Rendering rendering_ = Rendering::Null;
    std::unique_ptr<HeadlessSession> session_;
};

// The labels shown: each draws from a texture of its own, so each can end a batch.
std::size_t visibleLabels(const engine::Node& node) {
    if (!node.isVisible()) {
        return 0;
    }
    std::size_t count = dynamic_cast<const engine::Label*>(&node) != nullptr ? 1 : 0;
    for (const auto& child : node.getChildren()) {
        count += visibleLabels(*child);
    }
    return count;
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

void screenFrames(benchmark::State& state, const ScreenVisit& visit, Rendering rendering) {
    HeadlessSession* session = ScreenBench::instance().session(rendering);
    if (session == nullptr) {
        state.SkipWithError("the game did not reach the lobby");
        return;
    }
    session->resetDrawCallsMax();
    if (!visit.enter(*session)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    session->stepFrame();
    const std::size_t atRest = session->lastDrawCalls();
    const engine::FrameStats::BatchBreaks restBreaks =
        engine::Renderer::getInstance()->getLastFrameStats().breaks;
    engine::RenderBackend& backend = engine::Renderer::getInstance()->getBackend();
    std::vector<double> milliseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        session->stepFrame();
        backend.finish();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    state.counters["median_ms"] = percentile(milliseconds, 0.5);
    state.counters["p99_ms"] = percentile(milliseconds, 0.99);
    state.counters["draw_calls_rest"] = static_cast<double>(atRest);
    state.counters["draw_calls_animating"] = static_cast<double>(session->drawCallsMax());
    // Why the batches of the settled screen ended: a texture, program or blend change, or a
    // clipping step between them.
    state.counters["breaks_texture"] = static_cast<double>(restBreaks.texture);
    state.counters["breaks_program"] = static_cast<double>(restBreaks.program);
    state.counters["breaks_blend"] = static_cast<double>(restBreaks.blend);
    state.counters["breaks_callback"] = static_cast<double>(restBreaks.callback);
    state.counters["labels"] = static_cast<double>(visibleLabels(*session->runningScene()));
    if (!visit.leave(*session)) {
        state.SkipWithError("the screen did not close");
    }
}

void registerScreens() {
    for (const auto& [rendering, prefix, frames] :
         {std::tuple{Rendering::Null, "BM_NullFrame/", 600},
          std::tuple{Rendering::OffscreenGL, "BM_GLFrame/", 60}}) {
        for (const ScreenVisit& visit : ScreenVisits::all()) {
            benchmark::RegisterBenchmark((prefix + visit.name).c_str(),
                                         [visit, rendering](benchmark::State& state) {
                                             screenFrames(state, visit, rendering);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(frames);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerScreens();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    ScreenBench::instance().stop();
    benchmark::Shutdown();
    return 0;
}

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CountingHttpClient.h"
#include "app/GameApplication.h"
#include "engine/app/HeadlessView.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/base/VirtualUnixClock.h"
#include "engine/director/VirtualFrameClock.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Texture2D.h"

namespace engine {
class CurlHttpClient;
class Node;
class Scene;
}  // namespace engine

// The real game without a window: a 1366 x 768 off-screen OpenGL view (EGL surfaceless), or a
// view on the null backend (no pictures; for runs that measure the engine's own work), the
// virtual frame clock moved 1/60 s per frame, every frame drawn into an off-screen target, and
// the libcurl client behind a counter. Frames are stepped by the caller (the tour, the
// cold-start probe). While a request waits for its answer the frame clock stands still, so that
// what the game shows depends on the frames played, never on how fast the server answers.
// Main thread only; one session at a time.
class HeadlessSession {
public:
    static constexpr int kWidth = 1366;
    static constexpr int kHeight = 768;
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // Where the Unix time of a session on UnixTime::FollowsFrames starts: 2026-03-02 10:00 UTC.
    static constexpr std::int64_t kVirtualUnixStartSeconds = 1'772'445'600;

    // The Unix time the game (and a server embedded in it) sees: the system's, or one that
    // starts at kVirtualUnixStartSeconds and moves only with the frame clock, so that every run
    // shows the same times (a server elsewhere would refuse its request stamps).
    enum class UnixTime { System, FollowsFrames };

    // Queues `times` spins of the 15 comma-separated `symbols` for a player and theme on the
    // session's server; whether it was queued.
    using ForceSpins = std::function<bool(const std::string& idCode, int gid,
                                          const std::string& symbols, int times)>;

    explicit HeadlessSession(
        UnixTime unixTime = UnixTime::System,
        engine::HeadlessView::Rendering rendering = engine::HeadlessView::Rendering::OffscreenGL);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Makes the view and launches the game; false (with the reason in `error`) when no
    // off-screen context or drawing target can be made.
    bool start(std::string& error);
    // One frame: the Director's update and the drawing.
    void stepFrame();
    // Steps frames until `done` holds or `seconds` passed both in real time and in game time
    // plus the real time spent awaiting answers (answers of the server arrive in real time;
    // each frame yields a millisecond to them), so that a machine too slow to draw an
    // animation's frames in real time still sees it end. Whether it held.
    // This and runFor end early, after the frame, once a stop signal came (StopSignals).
    bool runUntil(const std::function<bool()>& done, double seconds);
    // runUntil without drawing the frames (long plays such as auto and free spins, whose
    // frames llvmpipe would draw for minutes); they count in neither the frame times nor the
    // draw calls. The frames after it are drawn again.
    bool runUndrawnUntil(const std::function<bool()>& done, double seconds);
    void runFor(double virtualSeconds);
    // The node at a path of names below the running scene ("Panel/Button"); a miss is logged
    // as a missing node path, so that the step that needed it fails.
    engine::Node* findNode(const std::string& path) const;
    // One finger pressed and lifted on the centre of the node at `path` (two frames); false
    // when there is no such node.
    bool tap(const std::string& path);
    // Where a tap on `node` lands, in world coordinates.
    static engine::Vec2 centreOf(const engine::Node& node);
    // Writes the running scene as a PNG of the view's size.
    bool screenshot(const std::string& path) const;

    engine::Scene* runningScene() const;
    const CountingHttpClient& http() const { return *countingHttp_; }
    // Wall milliseconds of every frame so far, and the most draw calls of one frame.
    const std::vector<double>& frameMilliseconds() const { return frameMilliseconds_; }
    std::size_t drawCallsMax() const { return drawCallsMax_; }
    // The draw calls of the last drawn frame; the most since the last reset.
    std::size_t lastDrawCalls() const { return lastDrawCalls_; }
    void resetDrawCallsMax() { drawCallsMax_ = 0; }

    // Whether frames are drawn at all (runs that take no pictures need not draw); from now on.
    void setDrawing(bool drawing) { drawing_ = drawingWanted_ = drawing; }
    // Runs at the end of every frame, after the Director's.
    void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
    // The read time-out of the HTTP client (its whole exchange); before start().
    void setReadTimeout(std::chrono::milliseconds timeout) { readTimeout_ = timeout; }
    // Told of every request and exchange, from the first handshake of start() on.
    void setHttpObserver(CountingHttpClient::Observer observer);

    void setForceSpins(ForceSpins forceSpins) { forceSpins_ = std::move(forceSpins); }
    // False when no server takes forced spins.
    bool forceSpins(const std::string& idCode, int gid, const std::string& symbols, int times) {
        return forceSpins_ && forceSpins_(idCode, gid, symbols, times);
    }

private:
    static constexpr int kTouchId = 0;

    void drawInto(engine::Scene& scene);
    void tearDown();

    UnixTime unixTime_;
    engine::HeadlessView::Rendering rendering_;
    bool drawing_ = true;
    bool drawingWanted_ = true;
    std::function<void()> frameObserver_;
    std::optional<std::chrono::milliseconds> readTimeout_;
    CountingHttpClient::Observer httpObserver_;
    ForceSpins forceSpins_;
    engine::VirtualFrameClock clock_;
    engine::VirtualUnixClock unixClock_{kVirtualUnixStartSeconds * 1000};
    std::unique_ptr<engine::CurlHttpClient> curl_;
    std::unique_ptr<CountingHttpClient> countingHttp_;
    std::unique_ptr<GameApplication> application_;
    engine::RefPtr<engine::Texture2D> frameTexture_;
    engine::RenderTargetId frameTarget_ = 0;
    std::vector<double> frameMilliseconds_;
    std::size_t drawCallsMax_ = 0;
    std::size_t lastDrawCalls_ = 0;
    bool started_ = false;
};

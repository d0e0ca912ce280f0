#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/RecordingAudioService.h"
#include "engine/base/Vec2.h"
#include "engine/base/VirtualUnixClock.h"
#include "engine/director/VirtualFrameClock.h"
#include "engine/event/TouchPhase.h"
#include "engine/render/FrameStats.h"
#include "engine/testing/EventRecorder.h"
#include "engine/testing/FakeDownloader.h"
#include "engine/testing/FakeHttp.h"

namespace engine {
class Director;
class Node;
class Scene;
}  // namespace engine

namespace engine::testing {

// A headless engine for one test: a fresh Director on a virtual frame clock and a virtual Unix
// clock, both moved only by the test. Frame time moves the Unix clock along; setting or
// advancing the Unix time alone models a clock jump. Destruction ends the scene and removes
// everything, so tests stay independent. One harness at a time.
class Harness {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr std::int64_t kStartUnixSeconds = 1'700'000'000;
    // The id of the one finger the harness touches with.
    static constexpr int kTouchId = 0;

    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Director& director() const;
    // The installed HttpClient and Downloader: requests and downloads wait for the test.
    FakeHttp& http() const { return *http_; }
    FakeDownloader& downloader() const { return *downloader_; }
    // Records the custom events dispatched once started.
    EventRecorder& events() const { return *events_; }
    // The installed audio service: records every call, plays nothing.
    RecordingAudioService& audio() { return audio_; }

    // Runs `count` frames of 1/60 s each.
    void stepFrames(int count);
    // Runs frames of 1/60 s covering `seconds`, the last one shorter if needed.
    void advance(double seconds);
    // Runs one frame of `seconds`.
    void stepFrame(double seconds);
    double elapsedSeconds() const { return frameClock_.now(); }

    void setUnixTime(std::int64_t seconds);
    void advanceUnixTime(double seconds);
    std::int64_t unixTime() const { return unixClock_.nowSeconds(); }

    // Runs `scene` (replacing the running one) and returns it.
    Scene* runScene(Scene* scene);
    // The node at a path of names below the running scene ("Panel_1/Image_1"), or null.
    Node* findNode(const std::string& path) const;
    // The node at a path of names below `root`, or null.
    static Node* findNode(Node* root, const std::string& path);
    // Draws the running scene through the installed renderer (the null backend unless the test
    // installed another) and returns its commands, batches and draw calls.
    FrameStats renderFrame() const;

    // One finger, at world points or at a node's centre. Every touch change runs one frame, so
    // the dispatch happens at the frame's input step as in the real loop.
    static Vec2 worldCentre(const Node* node);
    // Press and release: two frames.
    void tap(const Node* node);
    void tap(const Vec2& point);
    void press(const Node* node);
    void press(const Vec2& point);
    // Moves the pressed finger.
    void moveTouch(const Vec2& point);
    // Keeps the finger down while `seconds` of frames run.
    void hold(double seconds);
    // Lifts the finger where it is.
    void release();
    // The platform takes the touch away (the application goes to the background, say).
    void cancelTouch();
    // Press at `from`, `steps` moves evenly to `to`, release there.
    void drag(const Vec2& from, const Vec2& to, int steps);
    bool isTouching() const { return touchLocation_.has_value(); }

private:
    void syncUnixClock();
    // `point` by value: it may be the finger location this call clears.
    void sendTouch(TouchPhase phase, Vec2 point);

    VirtualFrameClock frameClock_;
    VirtualUnixClock unixClock_;
    std::unique_ptr<FakeHttp> http_;
    std::unique_ptr<FakeDownloader> downloader_;
    std::unique_ptr<EventRecorder> events_;
    RecordingAudioService audio_;
    std::optional<Vec2> touchLocation_;  // while the finger is down
    // Unix milliseconds at frame time zero; the Unix clock is this plus the frame time.
    std::int64_t unixBaseMilliseconds_ = kStartUnixSeconds * 1000;
};

}  // namespace engine::testing

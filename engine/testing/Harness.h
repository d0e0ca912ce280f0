#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/VirtualUnixClock.h"
#include "engine/director/VirtualFrameClock.h"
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

    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Director& director() const;
    // The installed HttpClient and Downloader: requests and downloads wait for the test.
    FakeHttp& http() const { return *http_; }
    FakeDownloader& downloader() const { return *downloader_; }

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

private:
    void syncUnixClock();

    VirtualFrameClock frameClock_;
    VirtualUnixClock unixClock_;
    std::unique_ptr<FakeHttp> http_;
    std::unique_ptr<FakeDownloader> downloader_;
    // Unix milliseconds at frame time zero; the Unix clock is this plus the frame time.
    std::int64_t unixBaseMilliseconds_ = kStartUnixSeconds * 1000;
};

}  // namespace engine::testing

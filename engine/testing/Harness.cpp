/*
 * Drives the engine frame by frame on virtual time. Waiting, stepping and touching all end in
 * stepFrame(), which moves both clocks, counts down late HTTP answers and then runs the Director's
 * main loop. The constructor installs the fakes as the current global services on a new Director,
 * and the destructor uninstalls them before that Director goes. A touch is queued first and then
 * carried through one whole frame.
 */
#include "engine/testing/Harness.h"

#include <cmath>
#include <string_view>

#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine::testing {
namespace {

bool harnessAlive = false;

// Rounds to the nearest millisecond: one frame of 1/60 s gives 17, not 16.
std::int64_t toMilliseconds(double seconds) {
    return std::llround(seconds * 1000.0);
}

}  // namespace

Harness::Harness() {
    ENGINE_ASSERT(!harnessAlive);
    harnessAlive = true;
    // Drops a Director left by earlier code, so that its scene and queued tasks cannot leak into
    // this test.
    Director::destroyInstance();
    syncUnixClock();
    UnixClock::install(&unixClock_);
    Director* director = Director::getInstance();
    director->setFrameClock(frameClock_);
    director->setFrameSize({1366.0f, 768.0f});
    director->setDesignResolutionSize(1366.0f, 768.0f, ResolutionPolicy::FixedHeight);
    // The fakes post to this Director's queue, so they can only be built once it exists.
    http_ = std::make_unique<FakeHttp>(director->getMainThreadQueue());
    downloader_ = std::make_unique<FakeDownloader>(director->getMainThreadQueue());
    HttpClient::setCurrent(http_.get());
    AudioService::setCurrent(&audio_);
    Downloader::setCurrent(downloader_.get());
    events_ = std::make_unique<EventRecorder>(director->getEventDispatcher());
}

Harness::~Harness() {
    HttpClient::setCurrent(nullptr);
    Downloader::setCurrent(nullptr);
    AudioService::setCurrent(nullptr);
    // These were built on the Director's queue and dispatcher, so they must go before it does.
    http_.reset();
    downloader_.reset();
    events_.reset();
    Director::destroyInstance();
    UnixClock::install(nullptr);
    harnessAlive = false;
}

Director& Harness::director() const {
    return *Director::getInstance();
}

void Harness::stepFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        stepFrame(kFrameSeconds);
    }
}

void Harness::advance(double seconds) {
    // The small margin keeps a quotient that rounding left just under a whole number, such as
    // 2.9999999999, from losing a frame. For 0.04 s the quotient is 2.4: two full frames run, then
    // one of about 0.0067 s.
    const auto wholeFrames = static_cast<int>(std::floor(seconds / kFrameSeconds + 1e-9));
    stepFrames(wholeFrames);
    const double rest = seconds - wholeFrames * kFrameSeconds;
    if (rest > 1e-9) {
        stepFrame(rest);
    }
}

void Harness::stepFrame(double seconds) {
    // Order matters: the clocks move first so that code run in this frame reads its new time, and
    // due HTTP answers are posted before mainLoop() drains the queue.
    frameClock_.advance(seconds);
    syncUnixClock();
    http_->advanceFrame();
    director().mainLoop();
}

void Harness::setUnixTime(std::int64_t seconds) {
    // Solves for the base that makes the Unix clock read `seconds` now. Setting 100 after 2.5 s of
    // frames gives 100000 - 2500 = 97500; one second later the clock reads 97500 + 3500 = 101000
    // ms.
    unixBaseMilliseconds_ = seconds * 1000 - toMilliseconds(frameClock_.now());
    syncUnixClock();
}

void Harness::advanceUnixTime(double seconds) {
    unixBaseMilliseconds_ += toMilliseconds(seconds);
    syncUnixClock();
}

void Harness::syncUnixClock() {
    // Computed from the total frame time, so rounding does not add up: 60 frames give 1000 ms, not
    // 60 times 17.
    unixClock_.setMilliseconds(unixBaseMilliseconds_ + toMilliseconds(frameClock_.now()));
}

Scene* Harness::runScene(Scene* scene) {
    if (director().getRunningScene()) {
        director().replaceScene(scene);
    } else {
        director().runWithScene(scene);
    }
    return scene;
}

FrameStats Harness::renderFrame() const {
    Scene* scene = director().getRunningScene();
    ENGINE_ASSERT(scene != nullptr);
    return Renderer::getInstance()->renderScene(*scene);
}

Node* Harness::findNode(const std::string& path) const {
    return findNode(director().getRunningScene(), path);
}

// Takes one name per turn and looks it up among the current node's children. An empty path returns
// `root` itself, and a null root or a missing name ends the walk with null.
Node* Harness::findNode(Node* root, const std::string& path) {
    Node* node = root;
    std::string_view rest = path;
    while (node && !rest.empty()) {
        const std::size_t slash = rest.find('/');
        node = node->getChildByName(std::string(rest.substr(0, slash)));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return node;
}

Vec2 Harness::worldCentre(const Node* node) {
    ENGINE_ASSERT(node != nullptr);
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
}

void Harness::tap(const Node* node) {
    tap(worldCentre(node));
}

void Harness::tap(const Vec2& point) {
    press(point);
    release();
}

void Harness::press(const Node* node) {
    press(worldCentre(node));
}

void Harness::press(const Vec2& point) {
    ENGINE_ASSERT(!isTouching());
    sendTouch(TouchPhase::Began, point);
}

void Harness::moveTouch(const Vec2& point) {
    ENGINE_ASSERT(isTouching());
    sendTouch(TouchPhase::Moved, point);
}

void Harness::hold(double seconds) {
    ENGINE_ASSERT(isTouching());
    advance(seconds);
}

void Harness::release() {
    ENGINE_ASSERT(isTouching());
    sendTouch(TouchPhase::Ended, *touchLocation_);
}

void Harness::cancelTouch() {
    ENGINE_ASSERT(isTouching());
    sendTouch(TouchPhase::Cancelled, *touchLocation_);
}

void Harness::drag(const Vec2& from, const Vec2& to, int steps) {
    ENGINE_ASSERT(steps > 0);
    press(from);
    for (int step = 1; step <= steps; ++step) {
        // The last step lands on `to`: with 4 steps from x = 0 to x = 8 the moves go to 2, 4, 6
        // and 8. With the press and the release that makes 6 frames.
        moveTouch(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)));
    }
    release();
}

void Harness::sendTouch(TouchPhase phase, Vec2 point) {
    const bool down = phase == TouchPhase::Began || phase == TouchPhase::Moved;
    // Updated before the frame runs, so isTouching() already gives the new state to code called
    // during the dispatch.
    touchLocation_ = down ? std::optional<Vec2>(point) : std::nullopt;
    director().getEventDispatcher().queueTouch(phase, kTouchId, point);
    stepFrame(kFrameSeconds);
}

}  // namespace engine::testing

/*
 * Runs the game frame by frame without a window. start() sets up the view, the clocks, the drawing
 * target and the HTTP client before it launches the application, which uses them all. From then on
 * everything goes through stepFrame: it moves the virtual clocks unless a request is in flight,
 * then runs the Director, whose render hook draws the scene into the target. The waits and taps
 * are loops over stepFrame, and tearDown takes the parts down in an order that keeps the context
 * alive until scenes and textures are gone.
 */
#include "app/HeadlessSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>
#include <thread>

#include "app/StopSignals.h"
#include "engine/app/HeadlessView.h"
#include "engine/app/View.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/network/CurlHttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"

namespace {

using WallClock = std::chrono::steady_clock;

double millisecondsSince(WallClock::time_point start) {
    return std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
}

}  // namespace

HeadlessSession::HeadlessSession(UnixTime unixTime, engine::HeadlessView::Rendering rendering)
    : unixTime_(unixTime), rendering_(rendering) {}

HeadlessSession::~HeadlessSession() {
    tearDown();
}

bool HeadlessSession::start(std::string& error) {
    engine::HeadlessView* view = engine::HeadlessView::create(
        {static_cast<float>(kWidth), static_cast<float>(kHeight)}, rendering_);
    if (!view) {
        error = "no off-screen OpenGL context (EGL surfaceless) could be made";
        return false;
    }
    engine::View::setCurrent(view);
    // Set before the steps that can still fail, so that the destructor also clears up after a
    // start that stopped half-way.
    started_ = true;
    if (unixTime_ == UnixTime::FollowsFrames) {
        engine::UnixClock::install(&unixClock_);
    }
    engine::Director& director = *engine::Director::getInstance();
    director.setFrameClock(clock_);
    frameTexture_ = engine::Texture2D::createEmpty(kWidth, kHeight);
    engine::RenderBackend& backend = engine::Renderer::getInstance()->getBackend();
    // Id 0 means no target, whether the texture or the target itself could not be made; tearDown
    // tests for the same value.
    frameTarget_ =
        frameTexture_ ? backend.createRenderTarget(frameTexture_->getId(), kWidth, kHeight) : 0;
    if (frameTarget_ == 0) {
        error = "no off-screen drawing target could be made";
        return false;
    }
    // The hook keeps a pointer to this session, so the session must outlive the Director; tearDown
    // destroys the Director first.
    director.setRenderHook([this](engine::Scene& scene) {
        if (drawing_) {
            drawInto(scene);
        }
    });

    // The client works with the Director's queue and therefore has to go before the Director does,
    // as it does in tearDown.
    curl_ = std::make_unique<engine::CurlHttpClient>(director.getMainThreadQueue());
    countingHttp_ = std::make_unique<CountingHttpClient>(*curl_);
    if (readTimeout_) {
        countingHttp_->setReadTimeout(*readTimeout_);
    }
    countingHttp_->setObserver(httpObserver_);
    engine::HttpClient::setCurrent(countingHttp_.get());
    application_ = std::make_unique<GameApplication>();
    application_->initGLContextAttrs();
    return application_->applicationDidFinishLaunching();
}

void HeadlessSession::setHttpObserver(CountingHttpClient::Observer observer) {
    httpObserver_ = std::move(observer);
    // Before start() there is no client yet; the stored observer is handed over when it is made.
    if (countingHttp_) {
        countingHttp_->setObserver(httpObserver_);
    }
}

void HeadlessSession::drawInto(engine::Scene& scene) {
    engine::PassDescription pass;
    pass.target = frameTarget_;
    pass.pixelWidth = kWidth;
    pass.pixelHeight = kHeight;
    pass.pointSize = engine::Director::getInstance()->getWinSize();
    pass.clearColor = engine::Color4F{0.0f, 0.0f, 0.0f, 1.0f};
    const engine::FrameStats stats = engine::Renderer::getInstance()->render(scene, pass);
    // A window's buffer swap ends each frame's commands; off-screen nothing does, and the
    // software driver would keep queueing frames (and the pictures they sample) in its heap.
    engine::Renderer::getInstance()->getBackend().finish();
    lastDrawCalls_ = stats.drawCalls;
    drawCallsMax_ = std::max(drawCallsMax_, stats.drawCalls);
}

void HeadlessSession::stepFrame() {
    const WallClock::time_point start = WallClock::now();
    // Tested before the Director runs, so a request begun in this frame stops the clock from the
    // next frame on.
    if (countingHttp_->inFlight() == 0) {
        clock_.advance(kFrameSeconds);
        // Computed from the whole elapsed time, so that rounding does not pile up: three frames
        // give 50 ms, where adding a rounded 17 ms per frame would give 51.
        unixClock_.setMilliseconds(kVirtualUnixStartSeconds * 1000 +
                                   std::llround(clock_.now() * 1000.0));
    } else {
        // The answer comes in real time; the frozen frames need not spin meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine::Director::getInstance()->mainLoop();
    if (drawing_) {
        frameMilliseconds_.push_back(millisecondsSince(start));
    }
    if (frameObserver_) {
        frameObserver_();
    }
}

bool HeadlessSession::runUndrawnUntil(const std::function<bool()>& done, double seconds) {
    drawing_ = false;
    const bool held = runUntil(done, seconds);
    // Back to what setDrawing asked for, not simply on, so a session set to draw nothing stays
    // that way.
    drawing_ = drawingWanted_;
    return held;
}

bool HeadlessSession::runUntil(const std::function<bool()>& done, double seconds) {
    const WallClock::time_point deadline =
        WallClock::now() +
        std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(seconds));
    double gameAndAnswerSeconds = 0.0;
    while (!done()) {
        // Both times must have run out. With a limit of 2 s and frames that take 50 ms, the real
        // deadline passes after about 40 frames, but the loop goes on to about 120, when 2 s of
        // game time are over. On a fast machine the real deadline is the later one.
        if ((WallClock::now() > deadline && gameAndAnswerSeconds > seconds) ||
            StopSignals::requested()) {
            return false;
        }
        const WallClock::time_point start = WallClock::now();
        const double before = clock_.now();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stepFrame();
        const double advanced = clock_.now() - before;
        // A frame that moved the clock counts with its game time, a frozen one with the real time
        // it took. Without the second part, an answer that stays away would never use up the
        // limit.
        gameAndAnswerSeconds += advanced > 0.0 ? advanced : millisecondsSince(start) / 1000.0;
    }
    return true;
}

void HeadlessSession::runFor(double virtualSeconds) {
    const double end = clock_.now() + virtualSeconds;
    // The half-frame margin absorbs floating-point error: 0.3 s gives 18 frames, where a sum just
    // short of the end would otherwise add a nineteenth. Frozen frames do not bring the end
    // nearer.
    while (clock_.now() + kFrameSeconds / 2 < end && !StopSignals::requested()) {
        stepFrame();
    }
}

// Goes down one name at a time: "Panel/Button" looks up "Panel" in the scene, then "Button" in
// that node. An empty path gives the scene itself.
engine::Node* HeadlessSession::findNode(const std::string& path) const {
    engine::Node* node = runningScene();
    std::string_view rest = path;
    while (node && !rest.empty()) {
        const std::size_t slash = rest.find('/');
        node = node->getChildByName(std::string(rest.substr(0, slash)));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    if (!node) {
        engine::Log::missing(engine::MissingResource::NodePath, path);
    }
    return node;
}

bool HeadlessSession::tap(const std::string& path) {
    const engine::Node* node = findNode(path);
    if (!node) {
        return false;
    }
    // Taken once, so that press and lift land on the same point even if the node moves in between.
    // Each phase gets a frame of its own. The result does not tell whether the node took the
    // touch.
    const engine::Vec2 centre = centreOf(*node);
    engine::EventDispatcher& events = engine::Director::getInstance()->getEventDispatcher();
    for (const engine::TouchPhase phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
        events.queueTouch(phase, kTouchId, centre);
        stepFrame();
    }
    return true;
}

engine::Vec2 HeadlessSession::centreOf(const engine::Node& node) {
    const engine::Size& size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
}

bool HeadlessSession::screenshot(const std::string& path) const {
    engine::Scene* scene = runningScene();
    return scene && engine::Screenshot::captureScene(*scene, kWidth, kHeight, path);
}

engine::Scene* HeadlessSession::runningScene() const {
    return engine::Director::getInstance()->getRunningScene();
}

void HeadlessSession::tearDown() {
    if (!started_) {
        return;
    }
    // Cleared first, so that a second call does nothing.
    started_ = false;
    if (application_) {
        application_->applicationWillTerminate();
    }
    engine::HttpClient::setCurrent(nullptr);
    curl_.reset();
    if (unixTime_ == UnixTime::FollowsFrames) {
        // The installed clock is a member of this session and must not stay current after it.
        engine::UnixClock::install(nullptr);
    }
    if (frameTarget_ != 0) {
        engine::Renderer::getInstance()->getBackend().destroyRenderTarget(frameTarget_);
    }
    frameTexture_ = nullptr;
    // Scenes and pictures go while the off-screen context exists; then the view goes.
    engine::Director::destroyInstance();
    engine::View::setCurrent(nullptr);
    engine::Renderer::destroyInstance();
    application_.reset();
}

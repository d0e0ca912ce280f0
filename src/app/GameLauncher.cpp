#include "app/GameLauncher.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/FaultTour.h"
#include "app/GameApplication.h"
#include "app/HeadlessSession.h"
#include "app/HeadlessTour.h"
#include "app/LoadingScene.h"
#include "app/LoginTourSteps.h"
#include "app/MemoryRounds.h"
#include "app/RecordPrinter.h"
#include "app/RecordSaveLoop.h"
#include "app/ScreenVisits.h"
#include "app/StopSignals.h"
#include "engine/app/SdlView.h"
#include "engine/app/View.h"
#include "engine/audio/SdlAudioService.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/social/BrowserSocialLogin.h"
#include "engine/social/NamedSocialLogin.h"
#include "net/Server.h"
#include "ui/DeviceServices.h"

GameLauncher::GameLauncher(LaunchOptions options) : options_(std::move(options)) {}

std::string GameLauncher::contentRoot() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return (executable.parent_path().parent_path() / "content").string();
}

int GameLauncher::run() {
    keepLargeBlocksMapped();
    if (!options_.headless) {
        return playInWindow();
    }
    // A script's or a CI job's time-out stops a headless run through its normal end.
    StopSignals::install();
    return StopSignals::exitStatus(runHeadless());
}

int GameLauncher::runHeadless() {
    if (options_.recordSaveLoop || options_.showRecord) {
        return prepareFiles() ? runRecordTool() : 1;
    }
    if (!prepare()) {
        return 1;
    }
    if (options_.memoryRounds > 0) {
        return playMemoryRounds();
    }
    return options_.tourDirectory ? playTour() : runUntilFirstFrame();
}

void GameLauncher::keepLargeBlocksMapped() {
#if defined(__GLIBC__)
    // glibc raises its mmap threshold to the size of each mapped block freed (up to 32 MB), so
    // after the first picture is freed the next ones come from the heap, whose freed pages stay
    // resident between pieces that live on. A fixed threshold keeps them mapped.
    // The cost is a mapping and its page faults per such block: pictures load at scene changes.
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
#endif
}

bool GameLauncher::prepareFiles() {
    if (!options_.language.empty()) {
        engine::Device::setLanguageCodeOverride(options_.language);
    }
    engine::FileUtils& files = *engine::FileUtils::getInstance();
    files.setResourceRoot(contentRoot());
    std::error_code ignored;
    if (options_.freshDataDirectory) {
        std::filesystem::remove_all(options_.dataDirectory, ignored);
    }
    if (!files.setWritablePath(options_.dataDirectory)) {
        std::fprintf(stderr, "slots: cannot use the data directory %s\n",
                     options_.dataDirectory.c_str());
        return false;
    }
    return true;
}

bool GameLauncher::prepare() {
    if (!prepareFiles()) {
        return false;
    }
    installSocialLogin();
    if (options_.serverUrl) {
        Server::setBaseUrl(*options_.serverUrl);
        return true;
    }
    std::string error;
    // The tour repeats its outcomes from run to run and shows big wins and free spins on
    // demand: its server draws from a fixed seed and plays queued symbols.
    EmbeddedServer::Options serverOptions;
    if (options_.tourDirectory) {
        serverOptions.outcomeSeed = HeadlessTour::kOutcomeSeed;
        serverOptions.forcedSpins = true;
    }
    if (!server_.start(options_.dataDirectory, error, serverOptions)) {
        std::fprintf(stderr, "slots: the embedded server did not start: %s\n", error.c_str());
        return false;
    }
    Server::setBaseUrl(server_.baseUrl());
    return true;
}

void GameLauncher::installSocialLogin() const {
    if (!options_.socialName.empty()) {
        engine::NamedSocialLogin::install(options_.socialName);
    } else if (!options_.headless) {
        engine::BrowserSocialLogin::install(engine::BrowserSocialLogin::Settings{});
    }
}

int GameLauncher::runRecordTool() {
    // The store's digest is bound to the device identifier these services provide.
    DeviceServices::install();
    if (options_.recordSaveLoop) {
        return RecordSaveLoop::run(stdout, std::nullopt);
    }
    RecordPrinter::print(stdout);
    return 0;
}

bool GameLauncher::hasDisplay() {
    // SDL would otherwise fall back to a video driver that shows nothing; a driver named on
    // purpose (SDL_VIDEODRIVER, as the window tests do) is taken as it is.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            return true;
        }
    }
    return false;
}

int GameLauncher::playInWindow() {
    engine::View::setGLContextAttributes(engine::GLContextAttributes{});
    engine::View* window =
        hasDisplay() ? engine::SdlView::create(GameApplication::kWindowTitle) : nullptr;
    if (!window) {
        std::fprintf(stderr,
                     "slots: no display to open a window on; play without one with "
                     "`slots --headless --tour DIR`\n");
        return 1;
    }
    engine::View::setCurrent(window);
    if (!prepare()) {
        engine::View::setCurrent(nullptr);
        return 1;
    }
    int status = 0;
    {
        GameApplication application;
        status = application.run();
    }
    server_.stop();
    return status;
}

int GameLauncher::playTour() {
    if (!options_.fault.empty()) {
        return playFaultTour();
    }
    // Against a server elsewhere the requests need the real time.
    HeadlessTour tour(
        *options_.tourDirectory,
        options_.serverUrl ? HeadlessSession::UnixTime::System
                           : HeadlessSession::UnixTime::FollowsFrames,
        [this](const std::string& idCode, int gid, const std::string& symbols, int times) {
            std::string error;
            return server_.forceSpins(idCode, gid, symbols, times, error);
        });
    const int status = tour.run();
    server_.stop();
    std::printf("slots: tour of %zu steps in %s: %s\n", tour.report().steps.size(),
                options_.tourDirectory->c_str(), status == 0 ? "passed" : "FAILED");
    return status;
}

int GameLauncher::playFaultTour() {
    const std::chrono::milliseconds readTimeout(options_.faultReadTimeoutMs);
    std::string error;
    const auto plan = FaultTourPlan::parse(options_.fault, readTimeout, error);
    if (!plan || options_.serverUrl) {
        std::fprintf(
            stderr, "slots: %s\n",
            plan ? "the fault tour needs the embedded server (no --server)" : error.c_str());
        server_.stop();
        return 2;
    }
    FaultTour tour(
        *options_.tourDirectory, *plan, readTimeout, server_,
        [this](const std::string& idCode, int gid, const std::string& symbols, int times) {
            std::string refused;
            return server_.forceSpins(idCode, gid, symbols, times, refused);
        });
    const int status = tour.run();
    server_.stop();
    return status;
}

int GameLauncher::runUntilFirstFrame() {
    int status = 1;
    {
        HeadlessSession session;
        std::string error;
        if (session.start(error) && session.runUntil(
                                        [&session] {
                                            engine::Scene* scene = session.runningScene();
                                            return scene != nullptr &&
                                                   dynamic_cast<LoadingScene*>(scene) == nullptr;
                                        },
                                        HeadlessTour::kAnswerWaitSeconds)) {
            session.stepFrame();
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-frame-ns %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            status = 0;
        } else {
            std::fprintf(stderr, "slots: no first frame: %s\n", error.c_str());
        }
    }
    server_.stop();
    return status;
}

int GameLauncher::playMemoryRounds() {
    // The visits need no browser: a --social-name installed one already.
    if (!engine::SocialLogin::hasCurrent()) {
        engine::NamedSocialLogin::install(LoginTourSteps::kSocialName);
    }
    engine::SdlAudioService audio;
    engine::AudioService::setCurrent(&audio);
    int status = 1;
    {
        HeadlessSession session;
        std::string error;
        MemoryRounds rounds(ScreenVisits::all(), options_.memoryRounds);
        if (!session.start(error) || !ScreenVisits::reachLobby(session)) {
            std::fprintf(stderr, "slots: no lobby for the memory rounds: %s\n", error.c_str());
        } else {
            const bool played = rounds.run(session);
            std::fputs(rounds.toJson().c_str(), stdout);
            status = played && rounds.held(true) ? 0 : 1;
        }
    }
    engine::AudioService::setCurrent(nullptr);
    server_.stop();
    return status;
}

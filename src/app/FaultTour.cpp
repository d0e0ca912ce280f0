/*
 * Plays the headless tour with one fault armed on the embedded server and reports how the game
 * coped. The steps run in order until the watch says the fault has stopped; the faulted step is
 * then played again, the record reloaded, and the client's and server's balances taken. The watch
 * hears of frames and requests through the session's observers and owns the report while the
 * session lives; a copy is kept for writing afterwards.
 */
#include "app/FaultTour.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/EmbeddedServer.h"
#include "app/FaultWatch.h"
#include "app/HeadlessTour.h"
#include "app/LoginTourSteps.h"
#include "app/StopSignals.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/social/NamedSocialLogin.h"
#include "net/Server.h"

namespace {

// Longer than a message box stays and a coin count-up runs.
constexpr double kMessageSeconds = 3.0;
// The step of the requests sent while the game starts, before the tour's first step.
constexpr const char* kLaunchStep = "launch";

}  // namespace

FaultTour::FaultTour(std::string directory, FaultTourPlan plan,
                     std::chrono::milliseconds readTimeout, EmbeddedServer& server,
                     HeadlessSession::ForceSpins forceSpins)
    : directory_(std::move(directory)),
      plan_(std::move(plan)),
      readTimeout_(readTimeout),
      server_(server),
      forceSpins_(std::move(forceSpins)) {}

int FaultTour::run() {
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    if (!engine::SocialLogin::hasCurrent()) {
        engine::NamedSocialLogin::install(LoginTourSteps::kSocialName);
    }
    {
        HeadlessSession session(HeadlessSession::UnixTime::FollowsFrames);
        session.setForceSpins(forceSpins_);
        session.setDrawing(false);
        session.setReadTimeout(readTimeout_);
        FaultWatch watch(plan_, server_, session);
        session.setFrameObserver([&watch] { watch.observeFrame(); });
        session.setHttpObserver({[&watch](const std::string& url) { watch.requestSent(url); },
                                 [&watch](const std::string& url, bool succeeded) {
                                     watch.exchangeFinished(url, succeeded);
                                 }});
        // Set before the start so that requests sent during the launch are charged to it and not
        // to an unnamed step.
        watch.setStep(kLaunchStep);
        std::string reason;
        // The fault is armed before the session starts, so even the first requests can meet it. If
        // arming fails, the session is not started; either failure still yields a report, which
        // does not pass without a hit.
        if (!watch.arm(reason) || !session.start(reason)) {
            engine::Log::error("faults", "the fault tour did not start: " + reason);
        } else {
            play(session, watch);
        }
        report_ = watch.report();
        // The observers hold references to `watch`, which is destroyed before the session, so they
        // are removed first.
        session.setHttpObserver({});
        session.setFrameObserver(nullptr);
    }
    const bool written = writeReport();
    std::printf("slots: fault %s:%s: %s", plan_.endpoint.c_str(), plan_.fault.c_str(),
                report_.tableRow().c_str());
    // Zero needs both files written and a passing report.
    return written && report_.passed() ? 0 : 1;
}

void FaultTour::settle(HeadlessSession& session) {
    // First waits, up to a limit, until no request is out, then runs on so that message boxes and
    // count-ups caused by the last answers can finish.
    session.runUntil([&session] { return session.http().inFlight() == 0; },
                     HeadlessTour::kAnswerWaitSeconds);
    session.runFor(kMessageSeconds);
}

void FaultTour::play(HeadlessSession& session, FaultWatch& watch) {
    const std::vector<TourStep> steps = HeadlessTour::steps();
    for (std::size_t index = 0; index < steps.size() && !StopSignals::requested(); ++index) {
        watch.setStep(steps[index].name);
        // The step's result is ignored, since the fault may well make it fail. The fault is
        // checked only after the step returns, so one that stopped during the launch is noticed
        // after the first step, and that step is the one replayed.
        steps[index].run(session);
        if (watch.faultStopped()) {
            recover(session, steps, index, watch.report());
            return;
        }
    }
}

// `report` is the watch's own, so what is written here is in the copy that run() takes later.
void FaultTour::recover(HeadlessSession& session, const std::vector<TourStep>& steps,
                        std::size_t faulted, FaultReport& report) {
    settle(session);
    report.stepReplayed = steps[faulted].run(session);
    settle(session);
    // A fault before the sign-in: the tour goes on until a player is signed in.
    for (std::size_t next = faulted + 1; next < steps.size() && Server::getIDCode().empty();
         ++next) {
        steps[next].run(session);
    }
    const std::string idCode = Server::getIDCode();
    bool answered = false;
    if (!idCode.empty()) {
        Server::loadInfo(
            [&answered, &report](bool ok) {
                answered = true;
                report.recordReloaded = ok;
            },
            false);
        // If no answer comes in time, `recordReloaded` keeps its value of false and the report
        // cannot pass.
        session.runUntil([&answered] { return answered; }, HeadlessTour::kAnswerWaitSeconds);
        settle(session);
    }
    // Read after settling, so that client and server are compared with no late answer still
    // changing either.
    report.clientCoins = Server::getUserCoins();
    report.serverCoins = server_.playerCoins(idCode);
    if (engine::Scene* scene = session.runningScene()) {
        report.topBarCoins = FaultWatch::topBarCoins(*scene);
    }
}

bool FaultTour::writeReport() const {
    const std::filesystem::path directory(directory_);
    std::ofstream json(directory / "fault.json", std::ios::binary);
    json << report_.toJson();
    std::ofstream row(directory / "fault-row.md", std::ios::binary);
    row << report_.tableRow();
    // A file that could not be opened leaves its stream failed, which turns even a passing run
    // into a non-zero exit status.
    return static_cast<bool>(json) && static_cast<bool>(row);
}

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "tests/support/AnswerScript.h"
#include "tests/support/GameSingletons.h"
#include "tests/support/HeldAnswers.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ScriptedAnswer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TemporaryPlayerStore.h"
#include "tests/support/WaitMaskRecorder.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The game as one screen test drives it: the engine harness (virtual clocks, FakeHttp, recorded
// audio), an isolated local store, the scripted server with a table of answers set up before
// the requests, and recorders of the message boxes and the wait mask, looked at after every
// frame. Every game singleton is reset when it is made and when it goes. One at a time.
class GameHarness {
public:
    static constexpr const char* kDeviceUID = "test-device-0001";
    static constexpr const char* kIdCode = "K7Q2M9XA";

    explicit GameHarness(std::string deviceUID = kDeviceUID);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    engine::testing::Harness& engine() { return engine_; }
    TemporaryPlayerStore& store() { return store_; }
    ScriptedServer& server() { return server_; }
    MessageBoxRecorder& messageBoxes() { return messageBoxes_; }
    WaitMaskRecorder& waitMask() { return waitMask_; }

    // Signed in: `idCode` stored and the server time known (the harness's Unix time).
    void signIn(const std::string& idCode = kIdCode);
    // Signed out: no ID code stored and the server time unknown.
    void signOut();

    // Runs `scene` (replacing the running one) and returns it.
    engine::Scene* runScene(engine::Scene* scene);
    // The node at a path of names below the running scene, or null.
    engine::Node* find(const std::string& path) const;
    // Taps the centre of the node at `path` (two frames). Fails the test, naming the path and the
    // reason, when the node is missing, hidden (itself or an ancestor), a control that is
    // disabled or takes no touches, or when no listener of the node, its ancestors or its
    // descendants claimed the touch (nothing did, or something on top took it).
    bool tap(const std::string& path);
    // Runs frames until `condition` holds or `seconds` of virtual time passed; whether it held.
    bool runUntil(const std::function<bool()>& condition, double seconds);
    void stepFrames(int count) { engine_.stepFrames(count); }
    void advance(double seconds) { engine_.advance(seconds); }

    // Scripted answers, consulted as each request arrives (see AnswerScript).
    void answerEvery(const std::string& endpoint, ScriptedAnswer answer);
    void answerCall(const std::string& endpoint, int callNumber, ScriptedAnswer answer);
    // Answers the oldest request to `endpoint` that is neither answered nor scripted; fails the
    // test and returns false when there is none.
    bool answerPending(const std::string& endpoint, const ScriptedAnswer& answer);
    // The ids of the requests to `endpoint` that are neither answered nor scripted, oldest first.
    std::vector<std::size_t> pendingIds(const std::string& endpoint) const;
    // The requests whose scripted answer is held (`ScriptedAnswer::held`), oldest first.
    std::vector<std::size_t> heldIds() const { return held_.ids(); }
    // Delivers the answer held for request `id` at the next frame; `then`, when given, runs in
    // that frame right after the answer's completion returned (the same main-thread drain).
    // Fails the test and returns false when `id` is not held.
    bool releaseHeld(std::size_t id, std::function<void()> then = {});
    // How many requests went to `endpoint`.
    std::size_t requestCount(const std::string& endpoint) const;

    // A mark in the recorded audio calls, for `effectsPlayedSince`.
    std::size_t soundMark();
    // The effects played since `mark`, by bare name ("sounds/click.mp3" gives "click").
    std::vector<std::string> effectsPlayedSince(std::size_t mark = 0);

private:
    void requestArrived(std::size_t id);
    void observeFrame(engine::Scene& scene);
    // Why `node` cannot be tapped, or why the pressed finger on it is no tap; "" when it is one.
    std::string whyNotTappable(const engine::Node& node) const;
    std::string whyNotClaimed(const engine::Node& node) const;

    // First made and last gone, so that it resets around everything else.
    GameSingletons singletons_;
    engine::testing::Harness engine_;
    TemporaryPlayerStore store_;
    ScriptedServer server_{engine_.http()};
    AnswerScript script_;
    HeldAnswers held_;
    MessageBoxRecorder messageBoxes_;
    WaitMaskRecorder waitMask_;
};

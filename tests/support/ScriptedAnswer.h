#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

class ScriptedServer;

// How the scripted server answers one request: with a JSON answer (sealed as the game server
// does), with the game server's refusal {"status":"fail"}, with a transport failure, or never
// (the request stays in flight, its completion kept); at the next frame, or some frames or
// seconds late; delivered twice, as a faulty network might; or held until the test releases it.
class ScriptedAnswer {
public:
    enum class Kind { Json, TransportFailure, Never };

    static ScriptedAnswer json(std::string_view json);
    static ScriptedAnswer statusFail();
    static ScriptedAnswer transportFailure();
    static ScriptedAnswer never();

    // The same answer, `frames` frames later than the next one.
    ScriptedAnswer lateByFrames(int frames) const;
    // The same answer, after at least `seconds` of 1/60 s frames.
    ScriptedAnswer lateBySeconds(double seconds) const;
    // The same answer, delivered twice (the second one frame after the first).
    ScriptedAnswer twice() const;
    // The same answer, kept by the harness until `GameHarness::releaseHeld` delivers it.
    ScriptedAnswer held() const;
    // The same answer, delivered when applied (no longer held).
    ScriptedAnswer released() const;

    Kind kind() const { return kind_; }
    const std::string& body() const { return json_; }
    int framesLate() const { return framesLate_; }
    bool isHeld() const { return held_; }

    // Answers request `id` this way (a "never" answer leaves it alone).
    void applyTo(const ScriptedServer& server, std::size_t id) const;

private:
    ScriptedAnswer(Kind kind, std::string json) : kind_(kind), json_(std::move(json)) {}

    Kind kind_;
    std::string json_;
    int framesLate_ = 0;
    int deliveries_ = 1;
    bool held_ = false;
};

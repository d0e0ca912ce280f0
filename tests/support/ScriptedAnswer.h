#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

class ScriptedServer;

// How the scripted server answers one request: with a JSON answer (sealed as the game server
// does), with the game server's refusal {"status":"fail"}, with a transport failure, or never
// (the request stays in flight, its completion kept); at the next frame, or some frames or
// seconds late.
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

    Kind kind() const { return kind_; }
    const std::string& body() const { return json_; }
    int framesLate() const { return framesLate_; }

    // Answers request `id` this way (a "never" answer leaves it alone).
    void applyTo(const ScriptedServer& server, std::size_t id) const;

private:
    ScriptedAnswer(Kind kind, std::string json) : kind_(kind), json_(std::move(json)) {}

    Kind kind_;
    std::string json_;
    int framesLate_ = 0;
};

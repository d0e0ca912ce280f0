#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/ParameterMap.h"

namespace engine::testing {
class FakeHttp;
}

// The game server as a test scripts it: reads the requests the client sent through FakeHttp
// (endpoint and decrypted parameters) and answers them with real encrypted JSON.
class ScriptedServer {
public:
    struct Request {
        std::size_t id = 0;
        std::string endpoint;
        std::string url;
        // Empty when the body is not a well-formed envelope.
        protocol::ParameterMap parameters;
        // The body's "t"; 0 when the body is not a well-formed envelope.
        std::int64_t bodyTime = 0;
        bool wellFormed = false;
    };

    explicit ScriptedServer(engine::testing::FakeHttp& http);

    // Every request sent so far, in order; a request's id is its index.
    std::vector<Request> requests() const;
    Request request(std::size_t id) const;
    // The latest request to `endpoint`, if any.
    std::optional<Request> lastRequest(std::string_view endpoint) const;

    // Answers with the cipher text of `json`, as the game server does; "{{NAME}}" in it stands
    // for the request's parameter NAME (answers that echo the request's "uid" and "lt").
    void answer(std::size_t id, std::string_view json, int framesLate = 0) const;
    // Answers with a raw body (not encrypted), for malformed answers.
    void answerRaw(std::size_t id, std::string body, int framesLate = 0) const;
    void fail(std::size_t id, int framesLate = 0) const;

    // The Base64 cipher text of `json` with the build's pass.
    static std::string seal(std::string_view json);

private:
    static std::string withRequestValues(std::string_view json, const Request& sent);

    engine::testing::FakeHttp& http_;
};

/*
 * Sits between the tests and the fake HTTP layer, opening captured requests and sealing the
 * answers. It keeps no copy of the requests: each lookup decodes them anew from what the HTTP
 * layer captured. An answer first decodes its own request, because it may echo that request's
 * parameters.
 */
#include "tests/support/ScriptedServer.h"

#include "engine/testing/FakeHttp.h"
#include "net/CipherUtils.h"
#include "protocol/MessageCodec.h"

ScriptedServer::ScriptedServer(engine::testing::FakeHttp& http) : http_(http) {}

std::vector<ScriptedServer::Request> ScriptedServer::requests() const {
    std::vector<Request> decoded;
    for (std::size_t id = 0; id < http_.requests().size(); ++id) {
        decoded.push_back(request(id));
    }
    return decoded;
}

// A body that fails to parse or to open still yields the id, endpoint and URL, with `wellFormed`
// false and the other fields at their defaults.
ScriptedServer::Request ScriptedServer::request(std::size_t id) const {
    const auto& captured = http_.request(id);
    Request decoded;
    decoded.id = id;
    decoded.endpoint = captured.endpoint;
    decoded.url = captured.request.url;
    const auto body = protocol::MessageCodec::parseRequestBody(captured.request.body);
    if (!body) {
        return decoded;
    }
    const auto parameters = CipherUtils::codec().openParameters(body->data);
    if (!parameters) {
        return decoded;
    }
    decoded.parameters = *parameters;
    decoded.bodyTime = body->unixTime;
    decoded.wellFormed = true;
    return decoded;
}

std::optional<ScriptedServer::Request> ScriptedServer::lastRequest(
    std::string_view endpoint) const {
    // Counts from the size down and uses `id - 1`, because an unsigned index cannot go below zero
    // to end the loop.
    for (std::size_t id = http_.requests().size(); id > 0; --id) {
        if (http_.request(id - 1).endpoint == endpoint) {
            return request(id - 1);
        }
    }
    return std::nullopt;
}

void ScriptedServer::answer(std::size_t id, std::string_view json, int framesLate) const {
    // The values are filled in before sealing, as the placeholders can no longer be found in the
    // cipher text.
    http_.answer(id, seal(withRequestValues(json, request(id))), framesLate);
}

std::string ScriptedServer::withRequestValues(std::string_view json, const Request& sent) {
    std::string text(json);
    for (const auto& [name, value] : sent.parameters) {
        const std::string placeholder = "{{" + name + "}}";
        // The search goes on behind the inserted value, so a value that contains its own
        // placeholder cannot loop forever. With uid 7, "a{{uid}}b" becomes "a7b" and the search
        // resumes at index 2. Placeholders without a matching parameter stay as they are.
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size())) {
            text.replace(at, placeholder.size(), value);
        }
    }
    return text;
}

void ScriptedServer::answerRaw(std::size_t id, std::string body, int framesLate) const {
    http_.answer(id, std::move(body), framesLate);
}

void ScriptedServer::fail(std::size_t id, int framesLate) const {
    http_.fail(id, framesLate);
}

std::string ScriptedServer::seal(std::string_view json) {
    return CipherUtils::codec().seal(json);
}

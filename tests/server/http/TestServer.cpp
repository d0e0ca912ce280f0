#include "TestServer.h"

#include <gtest/gtest.h>

#include "server/base/Logger.h"

namespace server::testing {

TestServer::TestServer() {
    start(nullptr);
}

TestServer::TestServer(RandomSource& randomSource) {
    start(&randomSource);
}

TestServer::TestServer(const std::function<void(GameServerSettings&)>& adjust) {
    start(nullptr, adjust);
}

void TestServer::start(RandomSource* randomSource,
                       const std::function<void(GameServerSettings&)>& adjust) {
    GameServerSettings settings;
    settings.database = database_.location();
    settings.port = 0;
    settings.cipherPass = std::string(kPass);
    settings.workerThreads = 8;
    settings.readConnections = 4;
    if (adjust) {
        adjust(settings);
    }
    server_ = randomSource
                  ? std::make_unique<GameServer>(settings, clock_, Logger::silent(), *randomSource)
                  : std::make_unique<GameServer>(settings, clock_, Logger::silent());
    std::string error;
    if (!server_->start(error)) {
        ADD_FAILURE() << "the server did not start: " << error;
        return;
    }
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    client_->set_tcp_nodelay(true);
    client_->set_keep_alive(true);
}

TestServer::~TestServer() {
    client_.reset();
    server_.reset();
}

std::optional<std::string> TestServer::postRaw(const std::string& endpoint,
                                               const std::string& body) {
    auto result = client_->Post("/slots/" + endpoint + ".do", body, "text/plain");
    if (!result || result->status != 200) {
        return std::nullopt;
    }
    return result->body;
}

std::optional<std::string> TestServer::call(const std::string& endpoint,
                                            const protocol::ParameterMap& parameters) {
    const std::string body =
        protocol::MessageCodec::requestBody(codec_.sealParameters(parameters), clock_.now());
    auto answer = postRaw(endpoint, body);
    if (!answer) {
        return std::nullopt;
    }
    return codec_.open(*answer);
}

rapidjson::Document TestServer::ok(const std::string& endpoint, protocol::ParameterMap parameters) {
    parameters.emplace("lt", lt());
    rapidjson::Document document;
    const auto text = call(endpoint, parameters);
    if (!text || document.Parse(text->c_str()).HasParseError() || !document.IsObject() ||
        !document.HasMember("status") || document["status"] != "ok") {
        ADD_FAILURE() << endpoint << " answered " << text.value_or("nothing");
        document.SetNull();
    }
    return document;
}

std::string TestServer::guestLogin(const std::string& deviceId) {
    const auto answer =
        ok("login", {{"pt", "0"}, {"pa", deviceId}, {"pn", ""}, {"pi", ""}, {"pf", "2"}});
    return answer.IsObject() ? answer["uid"].GetString() : "";
}

}  // namespace server::testing

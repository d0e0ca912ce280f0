/*
 * Starts a real game server with test settings and talks to it over HTTP as a client would. The
 * constructors all lead to start(), which fills the settings, starts the server and then connects
 * client_ to the port it got. A protocol request goes from ok() through call(), which seals the
 * parameters and opens the answer, to postRaw(), which does the HTTP exchange. The sign-in helpers
 * build on ok().
 */
#include "TestServer.h"

#include <gtest/gtest.h>

#include "protocol/Base64.h"
#include "server/base/Logger.h"

namespace server::testing {

TestServer::TestServer() {
    start(nullptr);
}

TestServer::TestServer(RandomSource& randomSource) {
    start(&randomSource);
}

TestServer::TestServer(DevIdentityAccess devIdentity) {
    start(nullptr, devIdentity);
}

TestServer::TestServer(ClientLimits clientLimits) {
    start(nullptr, DevIdentityAccess::LoopbackPeers, std::move(clientLimits));
}

TestServer::TestServer(const std::function<void(GameServerSettings&)>& adjust) {
    start(nullptr, DevIdentityAccess::LoopbackPeers, {}, adjust);
}

void TestServer::start(RandomSource* randomSource, DevIdentityAccess devIdentity,
                       ClientLimits clientLimits,
                       const std::function<void(GameServerSettings&)>& adjust) {
    GameServerSettings settings;
    settings.devIdentity = devIdentity;
    settings.database = database_.location();
    // Port 0 lets the system pick a free port, which is read back from the started server for the
    // client.
    settings.port = 0;
    settings.cipherPass = std::string(kPass);
    settings.workerThreads = 8;
    settings.readConnections = 4;
    settings.clients = std::move(clientLimits);
    // Runs after the test settings are filled in, so `adjust` can override each of them.
    if (adjust) {
        adjust(settings);
    }
    server_ = randomSource
                  ? std::make_unique<GameServer>(settings, clock_, Logger::silent(), *randomSource)
                  : std::make_unique<GameServer>(settings, clock_, Logger::silent());
    std::string error;
    if (!server_->start(error)) {
        // Records the failure without ending the test; no client is created then.
        ADD_FAILURE() << "the server did not start: " << error;
        return;
    }
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    // Small requests go out at once instead of waiting to be merged with later data.
    client_->set_tcp_nodelay(true);
    client_->set_keep_alive(true);
}

TestServer::~TestServer() {
    // The client goes first, which closes its kept-alive connection before the server is
    // destroyed.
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
    // The manual clock's time goes into the body beside the sealed parameters.
    const std::string body =
        protocol::MessageCodec::requestBody(codec_.sealParameters(parameters), clock_.now());
    auto answer = postRaw(endpoint, body);
    if (!answer) {
        return std::nullopt;
    }
    return codec_.open(*answer);
}

rapidjson::Document TestServer::ok(const std::string& endpoint, protocol::ParameterMap parameters) {
    // emplace() leaves an "lt" that the caller has already set.
    parameters.emplace("lt", lt());
    rapidjson::Document document;
    const auto text = call(endpoint, parameters);
    // The order matters: the text must exist before it is parsed, and the member must exist before
    // it is compared.
    if (!text || document.Parse(text->c_str()).HasParseError() || !document.IsObject() ||
        !document.HasMember("status") || document["status"] != "ok") {
        ADD_FAILURE() << endpoint << " answered " << text.value_or("nothing");
        // Callers recognise a failed request by IsObject() being false.
        document.SetNull();
    }
    return document;
}

std::string TestServer::guestLogin(const std::string& deviceId) {
    const auto answer =
        ok("login", {{"pt", "0"}, {"pa", deviceId}, {"pn", ""}, {"pi", ""}, {"pf", "2"}});
    return answer.IsObject() ? answer["uid"].GetString() : "";
}

TestServer::SocialAccount TestServer::devIdentity(const std::string& name) {
    rapidjson::Document body;
    body.SetObject();
    // The name is copied into the document's own memory, and the writer escapes quotes in it.
    body.AddMember("name", rapidjson::Value(name.c_str(), body.GetAllocator()),
                   body.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    body.Accept(writer);
    const auto answer =
        client_->Post("/dev-identity/login", buffer.GetString(), "application/json");
    rapidjson::Document document;
    if (!answer || answer->status != 200 || document.Parse(answer->body.c_str()).HasParseError() ||
        !document.IsObject() || !document.HasMember("access_token")) {
        ADD_FAILURE() << "the identity provider refused " << name;
        return {};
    }
    return {document["id"].GetString(), document["access_token"].GetString()};
}

protocol::ParameterMap TestServer::socialLoginParameters(const SocialAccount& account,
                                                         const std::string& nickname,
                                                         const std::string& picture) {
    // Nickname and picture travel as Base64, the user ID and token as they are. A guest signs in
    // with "pt" 0 instead of 3 and has no "tk".
    return {{"pt", "3"},
            {"pa", account.userId},
            {"pn", protocol::Base64::encode(nickname)},
            {"pi", protocol::Base64::encode(picture)},
            {"pf", "2"},
            {"tk", account.accessToken}};
}

std::string TestServer::socialLogin(const std::string& name, const std::string& picture) {
    const auto answer = ok("login", socialLoginParameters(devIdentity(name), name, picture));
    return answer.IsObject() ? answer["uid"].GetString() : "";
}

}  // namespace server::testing

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <httplib.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "../TestDatabase.h"
#include "protocol/MessageCodec.h"
#include "protocol/ParameterMap.h"
#include "server/app/GameServer.h"
#include "server/base/ManualClock.h"
#include "server/services/RandomSource.h"

namespace server::testing {

// A game server on a free loopback port over a fresh database of the test run's backend,
// with a manual clock, and a keep-alive client that speaks the protocol to it.
class TestServer {
public:
    static constexpr std::int64_t kStartTime = 1'800'000'000;
    static constexpr std::string_view kPass = "Test-Pass-For-Codec";

    TestServer();
    // A server whose outcomes draw from `randomSource`, which must outlive it.
    explicit TestServer(RandomSource& randomSource);
    // A server with the development identity provider open to `devIdentity`.
    explicit TestServer(DevIdentityAccess devIdentity);
    // A server that limits each client address so (all from 127.0.0.1 here).
    explicit TestServer(ClientLimits clientLimits);
    // A server with the test settings changed by `adjust` (switches such as forced spins).
    explicit TestServer(const std::function<void(GameServerSettings&)>& adjust);
    ~TestServer();

    // Posts the parameters sealed to /slots/<endpoint>.do; the raw answer body, or nothing
    // when the HTTP exchange failed.
    std::optional<std::string> postRaw(const std::string& endpoint, const std::string& body);
    // Seals, posts and opens: the decrypted answer text.
    std::optional<std::string> call(const std::string& endpoint,
                                    const protocol::ParameterMap& parameters);
    // call() with "lt" set to the clock, parsed; a null document when the answer is not "ok".
    rapidjson::Document ok(const std::string& endpoint, protocol::ParameterMap parameters);

    // An account of the development identity provider with a fresh access token.
    struct SocialAccount {
        std::string userId;
        std::string accessToken;
    };

    // Signs in a new guest on the given device and returns its ID code.
    std::string guestLogin(const std::string& deviceId);
    // Signs in to the development identity provider as `name`.
    SocialAccount devIdentity(const std::string& name);
    // The "login" parameters of the social account with its token ("tk"), nickname and picture.
    static protocol::ParameterMap socialLoginParameters(const SocialAccount& account,
                                                        const std::string& nickname,
                                                        const std::string& picture);
    // Signs in to the game as the identity provider's account `name` (also its nickname) and
    // returns its ID code.
    std::string socialLogin(const std::string& name, const std::string& picture = "");
    std::string lt() const { return std::to_string(clock_.now()); }

    int port() const { return server_->port(); }
    std::string baseUrl() const { return server_->baseUrl(); }
    // The keep-alive client, for the plain routes beside the protocol.
    httplib::Client& client() { return *client_; }
    ManualClock& clock() { return clock_; }
    const ManualClock& clock() const { return clock_; }
    Store& store() { return *server_->store(); }
    GameServer& server() { return *server_; }
    const protocol::MessageCodec& codec() const { return codec_; }

private:
    void start(RandomSource* randomSource,
               DevIdentityAccess devIdentity = DevIdentityAccess::LoopbackPeers,
               ClientLimits clientLimits = {},
               const std::function<void(GameServerSettings&)>& adjust = nullptr);

    TestDatabase database_;
    ManualClock clock_{kStartTime};
    protocol::MessageCodec codec_{kPass};
    std::unique_ptr<GameServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace server::testing

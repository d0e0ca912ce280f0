#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <httplib.h>
#include <rapidjson/document.h>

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

    // Signs in a new guest on the given device and returns its ID code.
    std::string guestLogin(const std::string& deviceId);
    std::string lt() const { return std::to_string(clock_.now()); }

    int port() const { return server_->port(); }
    ManualClock& clock() { return clock_; }
    const ManualClock& clock() const { return clock_; }
    Store& store() { return *server_->store(); }
    GameServer& server() { return *server_; }
    const protocol::MessageCodec& codec() const { return codec_; }

private:
    void start(RandomSource* randomSource,
               const std::function<void(GameServerSettings&)>& adjust = nullptr);

    TestDatabase database_;
    ManualClock clock_{kStartTime};
    protocol::MessageCodec codec_{kPass};
    std::unique_ptr<GameServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace server::testing

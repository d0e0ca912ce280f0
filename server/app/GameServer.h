#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/app/GameServerSettings.h"
#include "server/services/avatars/AvatarCache.h"

namespace protocol {
class MessageCodec;
}

namespace server {

class ClientGate;
class Clock;
class Dispatcher;
class FaultInjector;
class HttpServer;
class Logger;
class RandomSource;
class Store;

// One complete game server: the store, the endpoints and the HTTP listener. The program
// slots-server runs one; the game and the end-to-end tests embed one on a free loopback port.
class GameServer {
public:
    // Stored request answers are kept this long, well beyond the "lt" window in which a
    // repeated request can arrive at all.
    static constexpr std::int64_t kReplayRetentionSeconds = 600;
    static constexpr std::int64_t kMaintenanceIntervalSeconds = 60;

    GameServer(GameServerSettings settings, const Clock& clock, Logger& logger);
    // A server whose outcomes draw from `randomSource` (tests choose them this way).
    GameServer(GameServerSettings settings, const Clock& clock, Logger& logger,
               RandomSource& randomSource);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens and migrates the database, binds the port and starts serving. False, with the
    // reason in `error`, when any step fails; nothing is left running then.
    bool start(std::string& error);
    // Stops accepting, finishes the requests in flight and closes the store. Idempotent.
    void stop();
    // Replaces the injected faults, running or not (tests change them between requests); false,
    // with the reason in `error`, for rules the settings would refuse.
    bool setFaults(std::vector<FaultRule> rules, std::string& error);

    // Queues `times` spins of `symbols` for the player with `idCode` in theme `gid`, played only
    // when the settings allow forced spins (tests and the headless tour, in process); false,
    // with the reason in `error`, when refused.
    bool forceSpins(std::string_view idCode, int gid, std::string_view symbols, int times,
                    std::string& error);

    // The port actually bound (useful with port 0); 0 before start().
    int port() const { return port_; }
    // The base URL clients use, e.g. "http://127.0.0.1:8480".
    std::string baseUrl() const;
    // The scheme and host players reach the server at, for the picture URLs it hands out: the
    // setting, else baseUrl().
    std::string publicUrl() const;
    // The open store, for embedding programs and tests; null before start().
    Store* store() const { return store_.get(); }

private:
    // The tournament, leaderboard, picture and identity endpoints; they hand out URLs of this
    // server, so they are added once its port is known.
    void addSocialEndpoints();
    // Tells the operator, above every log level, that answers are being spoilt on purpose.
    void announceFaults();
    void runMaintenance();
    void purgeReplies();

    GameServerSettings settings_;
    const Clock& clock_;
    Logger& logger_;
    RandomSource& randomSource_;
    std::unique_ptr<protocol::MessageCodec> codec_;
    std::unique_ptr<Store> store_;
    std::shared_ptr<ClientGate> gate_;
    AvatarCache avatars_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<FaultInjector> faults_;
    std::unique_ptr<HttpServer> http_;
    int port_ = 0;

    // Held through start() and stop(), so that they never interleave.
    std::mutex lifecycleMutex_;
    std::mutex stateMutex_;
    std::condition_variable stateChanged_;
    bool running_ = false;
    std::thread maintenance_;
};

}  // namespace server

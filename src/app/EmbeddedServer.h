#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameUnixClock.h"

namespace server {
struct FaultRule;
class GameServer;
class Logger;
class SeededRandomSource;
}  // namespace server

// The reference game server run inside the game's own process, so that one command plays: a
// SQLite file in the data directory, a free loopback port, the development identity provider
// on, its time the game's engine::UnixClock. Warnings and errors of the server go to standard
// error.
class EmbeddedServer {
public:
    static constexpr const char* kDatabaseFile = "slots-server.db";

    EmbeddedServer();
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    struct Options {
        // The outcomes repeat from run to run (server::SeededRandomSource); without a seed they
        // draw from the operating system's entropy.
        std::optional<std::uint64_t> outcomeSeed;
        // The development switch that plays queued symbols (the headless tour).
        bool forcedSpins = false;
    };

    // False, with the reason in `error`, when the server cannot start.
    bool start(const std::string& dataDirectory, std::string& error, const Options& options);
    // With the outcomes of the operating system's entropy and no forced spins.
    bool start(const std::string& dataDirectory, std::string& error);
    // Queues `times` spins of the 15 `symbols` for the player and theme; false, with the reason
    // in `error`, when refused (the switch is off, an unknown player, symbols of no spin).
    bool forceSpins(const std::string& idCode, int gid, const std::string& symbols, int times,
                    std::string& error);
    // Replaces the faults injected into the answers (server::FaultInjector); false, with the
    // reason in `error`, when refused or the server is not running.
    bool setFaults(const std::vector<server::FaultRule>& rules, std::string& error);
    // The coins the server's record holds for the player, or nothing for an unknown player.
    std::optional<double> playerCoins(const std::string& idCode) const;
    // Finishes the requests in flight and closes the database; idempotent.
    void stop();
    // Runs an operator's command ("tournament start --theme 1", see server::AdminCommandLine) on
    // the database of the server embedded for `dataDirectory`, at the game's time; its exit
    // status, with what it printed in `output`.
    static int admin(const std::string& dataDirectory, const std::vector<std::string>& arguments,
                     std::string& output);

    // "http://127.0.0.1:PORT" once started.
    std::string baseUrl() const;

private:
    GameUnixClock clock_;
    std::unique_ptr<server::Logger> logger_;
    std::unique_ptr<server::SeededRandomSource> seededOutcomes_;
    std::unique_ptr<server::GameServer> server_;
};

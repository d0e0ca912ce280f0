#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/ClientLimits.h"
#include "server/http/FaultRule.h"
#include "server/http/web/DevIdentityAccess.h"

namespace server {

// Everything a server instance needs to run; the defaults match the client's built-in URL.
struct GameServerSettings {
    // Where the players live: "sqlite:PATH" or "postgresql://USER@HOST:PORT/DATABASE".
    std::string database = "sqlite:slots-server.db";
    std::string host = "127.0.0.1";
    // 0 takes a free port (embedded servers and tests).
    int port = 8480;
    // The cipher pass of every message; never logged.
    std::string cipherPass;
    // The HTTP layer's I/O threads, which also run the handlers: a handler waiting for the
    // store holds one, an open connection none.
    int workerThreads = 64;
    // Connections one client address may hold open at once; more are closed on accept.
    int connectionsPerAddress = 128;
    // Parallel read-only database connections.
    int readConnections = 8;
    // Requests per second (bursts of twice as many) one player ("uid" or "me") may make to this
    // instance; 0 is unlimited (the default of embedded servers and tests).
    double playerRequestsPerSecond = 0;
    // What one client address may do, and the proxies whose forwarded address counts.
    ClientLimits clients;
    // Scheme and host (no trailing slash) players reach the server at, for the picture URLs it
    // hands out; empty: the listening address.
    std::string publicUrl;
    // Who may use the development identity provider under /dev-identity: by default only
    // requests from this machine that no proxy forwarded.
    DevIdentityAccess devIdentity = DevIdentityAccess::LoopbackPeers;

    // Faults injected into the answers, for client tests; none unless asked for.
    std::vector<FaultRule> faults;
    // Faults are refused on an address other machines can reach unless this is set.
    bool allowFaultsOnNetwork = false;
    // A development switch: spins play the symbols queued for the player (ForcedSpinService,
    // `admin force-spin`) instead of drawing. Refused where faults are.
    bool forcedSpins = false;

    // Parses "HOST:PORT" or "[IPv6]:PORT" into host and port; false for anything else.
    bool setListen(std::string_view listen);
    // Whether the host only takes connections from this machine.
    bool listensOnLoopback() const;
    // The reason the settings cannot run a server, or nothing when they can.
    std::optional<std::string> problem() const;
    // The reason the faults cannot run: a bad or repeated rule, or a reachable address.
    std::optional<std::string> faultProblem() const;
};

}  // namespace server

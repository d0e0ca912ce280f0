#include "server/app/ServerCommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

#include "config/BuildConfig.h"

namespace server {
namespace {

constexpr std::string_view kPassOption = "--cipher-pass";
// A person at the game makes a few requests a second at most; ten, with bursts of twenty, leaves
// room for the client's parallel record loads and stops a scripted flood.
constexpr double kPlayerRequestsPerSecond = 10;
// An address may be a carrier's NAT with many players behind it, so its limits are several
// players' worth; what they stop is one machine trying ID codes or making accounts by the
// thousand.
constexpr double kAddressRequestsPerSecond = 50;
constexpr double kGuessesPerMinute = 10;
constexpr double kAnonymousWritesPerMinute = 30;

bool passOnCommandLine(int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        if (std::string_view(argv[index]).starts_with(kPassOption)) {
            return true;
        }
    }
    return false;
}

// Parses every --fault into the settings and checks them together with the listening address.
bool readFaults(const std::vector<std::string>& texts, GameServerSettings& settings) {
    std::string error;
    for (const std::string& text : texts) {
        auto rule = FaultRule::parse(text, error);
        if (!rule) {
            std::fprintf(stderr, "--fault: %s\n", error.c_str());
            return false;
        }
        settings.faults.push_back(std::move(*rule));
    }
    if (auto problem = settings.faultProblem()) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return false;
    }
    return true;
}

}  // namespace

ServerCommandLine ServerCommandLine::parse(int argc, char** argv) {
    ServerCommandLine result;
    GameServerSettings& settings = result.settings;
    settings.cipherPass = std::string(config::kCipherPass);

    CLI::App app{"slots-server: the reference game server"};
    app.set_config("--config", "", "Settings file (INI/TOML: db, listen, threads, cipher-pass)");
    app.add_option("--db", settings.database,
                   "Database location, sqlite:PATH or postgresql://USER@HOST:PORT/DATABASE")
        ->capture_default_str();
    std::string listen = settings.host + ":" + std::to_string(settings.port);
    app.add_option("--listen", listen, "Address and port to serve, HOST:PORT")
        ->capture_default_str();
    app.add_option("--threads", settings.workerThreads,
                   "HTTP I/O threads, which also run the requests")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    app.add_option("--connections-per-address", settings.connectionsPerAddress,
                   "Connections one client address may hold open at once")
        ->check(CLI::Range(1, 1'000'000))
        ->capture_default_str();
    app.add_option("--readers", settings.readConnections, "Read-only database connections")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    // slots-server limits each player and each client address; behind a proxy the address is
    // the one a trusted proxy forwards.
    settings.playerRequestsPerSecond = kPlayerRequestsPerSecond;
    app.add_option("--player-rate", settings.playerRequestsPerSecond,
                   "Requests per second per player, bursts of twice as many (0: unlimited)")
        ->check(CLI::Range(0.0, 1e6))
        ->capture_default_str();
    ClientLimits& clients = settings.clients;
    clients.requestsPerSecond = kAddressRequestsPerSecond;
    app.add_option("--address-rate", clients.requestsPerSecond,
                   "Requests per second per client address, bursts of twice as many (0: unlimited)")
        ->check(CLI::Range(0.0, 1e6))
        ->capture_default_str();
    clients.guessesPerMinute = kGuessesPerMinute;
    app.add_option("--guess-rate", clients.guessesPerMinute,
                   "Unknown players and codes per minute per client address, bursts of twice as "
                   "many (0: unlimited)")
        ->check(CLI::Range(0.0, 1e6))
        ->capture_default_str();
    clients.anonymousWritesPerMinute = kAnonymousWritesPerMinute;
    app.add_option("--anonymous-write-rate", clients.anonymousWritesPerMinute,
                   "Device notes, guest accounts and identity tokens per minute per client "
                   "address, bursts of twice as many (0: unlimited)")
        ->check(CLI::Range(0.0, 1e6))
        ->capture_default_str();
    app.add_option("--trusted-proxy", clients.trustedProxies,
                   "Address of a proxy whose X-Forwarded-For names the client (repeatable)")
        ->allow_extra_args(false);
    app.add_option("--public-url", settings.publicUrl,
                   "Scheme and host players reach the server at, for picture URLs "
                   "(default: the listening address)");
    // Anyone may sign in under any name there, so it answers only requests from this machine
    // that no proxy forwarded, unless an operator asks for it.
    std::string devIdentity = "auto";
    app.add_option(
           "--dev-identity", devIdentity,
           "Development identity provider: auto (local, unforwarded requests only), on or off")
        ->check(CLI::IsMember({"auto", "on", "off"}))
        ->capture_default_str();
    const std::map<std::string, Logger::Level> levels{{"debug", Logger::Level::Debug},
                                                      {"info", Logger::Level::Info},
                                                      {"warning", Logger::Level::Warning},
                                                      {"error", Logger::Level::Error}};
    app.add_option("--log-level", result.logLevel, "debug, info, warning or error")
        ->transform(CLI::CheckedTransformer(levels, CLI::ignore_case));
    std::vector<std::string> faults;
    app.add_option("--fault", faults,
                   "Inject a fault for client tests, ENDPOINT:KIND[:PARAM][:every=N|:chance=P] "
                   "(repeatable; see docs/operations.md)")
        ->allow_extra_args(false);
    app.add_flag("--allow-faults-on-network", settings.allowFaultsOnNetwork,
                 "Allow --fault and --forced-spins on an address other machines can reach");
    app.add_flag("--forced-spins", settings.forcedSpins,
                 "Development: play the symbols queued by `admin force-spin` (loopback only)");
    std::string filePass;
    // Only read from the settings file; hidden from the help.
    app.add_option(std::string(kPassOption), filePass)->group("");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        result.exitCode = app.exit(error);
        return result;
    }
    if (passOnCommandLine(argc, argv)) {
        std::fprintf(stderr,
                     "the cipher pass is read from the settings file or SLOTS_CIPHER_PASS, "
                     "never from the command line\n");
        result.exitCode = 2;
        return result;
    }
    if (!settings.setListen(listen)) {
        std::fprintf(stderr, "--listen expects HOST:PORT\n");
        result.exitCode = 2;
        return result;
    }
    if (!readFaults(faults, settings)) {
        result.exitCode = 2;
        return result;
    }
    settings.devIdentity = devIdentity == "on"    ? DevIdentityAccess::Everyone
                           : devIdentity == "off" ? DevIdentityAccess::Off
                                                  : DevIdentityAccess::LoopbackPeers;
    if (!filePass.empty()) {
        settings.cipherPass = filePass;
    }
    if (const char* environmentPass = std::getenv("SLOTS_CIPHER_PASS");
        environmentPass && *environmentPass) {
        settings.cipherPass = environmentPass;
    }
    return result;
}

}  // namespace server

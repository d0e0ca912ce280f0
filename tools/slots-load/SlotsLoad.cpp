/*
 * Runs a load test from the options to the printed report. The target is either a server started
 * inside this process or a loopback address taken from a URL. Two phases follow, each with one
 * thread per client: all clients sign in, then all spin against a shared budget and deadline. The
 * threads are joined after each phase, so the calling thread can read the clients' results without
 * locks. Only the spinning is timed, and the separate reports are merged after it.
 */
#include "tools/slots-load/SlotsLoad.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

#include "config/BuildConfig.h"
#include "server/app/GameServer.h"
#include "server/base/Logger.h"
#include "server/base/SystemClock.h"
#include "server/math/ThemeCatalog.h"
#include "tools/slots-load/LoadClient.h"

namespace tools {
namespace {

// The pass the server reads first, else the one it is built with.
std::string cipherPass() {
    // A variable that is set but empty counts as unset.
    const char* pass = std::getenv("SLOTS_CIPHER_PASS");
    return pass && *pass ? pass : std::string(config::kCipherPass);
}

// An embedded server on a SQLite file in a temporary folder, removed afterwards.
class EmbeddedServer {
public:
    // False with error filled in when the folder or the server cannot be made. The folder is
    // recorded before the server starts, so the destructor removes it even after a failed start.
    bool start(const LoadSettings& settings, const std::string& pass, std::string& error) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "slots-load-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, which then
        // holds the real path.
        if (!mkdtemp(pattern.data())) {
            error = "cannot create a temporary folder";
            return false;
        }
        folder_ = pattern;
        server::GameServerSettings serverSettings;
        serverSettings.database = "sqlite:" + (folder_ / "players.db").string();
        // Port 0 lets the system choose a free port; port() gives the chosen one after the start.
        serverSettings.port = 0;
        serverSettings.cipherPass = pass;
        serverSettings.workerThreads = settings.serverThreads;
        // Every load client connects from 127.0.0.1.
        serverSettings.connectionsPerAddress =
            std::max(serverSettings.connectionsPerAddress, settings.clients);
        server_ = std::make_unique<server::GameServer>(serverSettings,
                                                       server::SystemClock::instance(), logger_);
        return server_->start(error);
    }
    // The server is destroyed before its folder is deleted, as its database lies in there. The
    // error_code overload is used so that a failed removal does not throw out of the destructor.
    ~EmbeddedServer() {
        server_.reset();
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    int port() const { return server_->port(); }

private:
    // Declared before server_, which is handed this logger, and therefore destroyed after it.
    server::Logger logger_{server::Logger::standardError(), server::Logger::Level::Warning};
    std::filesystem::path folder_;
    std::unique_ptr<server::GameServer> server_;
};

// Calls work once for each client, on a thread of its own, and returns when all are finished. The
// index is captured by value because the loop goes on changing it while threads start; the
// references stay valid because every thread is joined here.
template <typename Work>
void onEveryClient(std::vector<std::unique_ptr<LoadClient>>& clients, const Work& work) {
    std::vector<std::thread> threads;
    threads.reserve(clients.size());
    for (std::size_t index = 0; index < clients.size(); ++index) {
        threads.emplace_back([&, index] { work(*clients[index], index); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

}  // namespace

int SlotsLoad::run(int argc, char** argv) {
    CLI::App app{"Spins per second and their latency against one game server on loopback"};
    LoadSettings settings;
    app.add_option("--server", settings.server,
                   "Base URL of a running server on loopback (default: an embedded server on a "
                   "temporary SQLite file)");
    app.add_option("--clients", settings.clients, "Concurrent keep-alive clients")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024));
    app.add_option("--players", settings.playersPerClient, "Players per client")
        ->capture_default_str()
        ->check(CLI::Range(1, 100));
    app.add_option("--theme", settings.theme, "Theme to spin")->capture_default_str();
    app.add_option("--spins", settings.maxSpins, "Spins at most")
        ->capture_default_str()
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{100'000'000}));
    app.add_option("--seconds", settings.maxSeconds, "Seconds at most")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 3600.0));
    app.add_option("--server-threads", settings.serverThreads, "I/O threads of the embedded server")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024));
    // On --help or a rejected value this macro prints the message and returns from the function,
    // so the run below gets only values that passed their checks.
    CLI11_PARSE(app, argc, argv);
    return run(settings, std::cout, std::cerr) ? 0 : 1;
}

bool SlotsLoad::run(const LoadSettings& settings, std::ostream& out, std::ostream& err) {
    // Checked before any server is started or contacted, since the players this run signs in begin
    // at level 1.
    const server::ThemeInfo* theme = server::ThemeCatalog::builtIn().find(settings.theme);
    if (!theme || !theme->isOpenedAt(1)) {
        err << "slots-load: theme " << settings.theme << " is not open to new players\n";
        return false;
    }
    const std::string pass = cipherPass();
    // Declared ahead of the codec and the clients, so on every return those are destroyed first
    // and the server stops last. It stays unstarted when a URL is given.
    EmbeddedServer embedded;
    Endpoint endpoint{"127.0.0.1", 0};
    if (settings.server.empty()) {
        std::string error;
        if (!embedded.start(settings, pass, error)) {
            err << "slots-load: the embedded server did not start: " << error << '\n';
            return false;
        }
        endpoint.port = embedded.port();
    } else if (auto parsed = parseLoopbackUrl(settings.server)) {
        endpoint = *parsed;
    } else {
        err << "slots-load: --server must be http://127.0.0.1:PORT, http://localhost:PORT or "
               "http://[::1]:PORT\n";
        return false;
    }

    // One codec serves all clients, which hold it by reference and use it from their own threads.
    const protocol::MessageCodec codec(pass);
    std::vector<std::unique_ptr<LoadClient>> clients;
    for (int index = 0; index < settings.clients; ++index) {
        clients.push_back(
            std::make_unique<LoadClient>(endpoint.host, endpoint.port, codec, *theme));
    }
    // Devices of this run only, so that a server that saw earlier runs gives fresh players.
    const std::string run = std::to_string(::getpid()) + "-" + std::to_string(std::time(nullptr));
    std::atomic<int> signedIn{0};
    onEveryClient(clients, [&](LoadClient& client, std::size_t index) {
        if (client.signIn("slots-load-" + run + "-" + std::to_string(index),
                          settings.playersPerClient)) {
            ++signedIn;
        }
    });
    // One client that fails to sign in ends the run before any spin is sent.
    if (signedIn != settings.clients) {
        err << "slots-load: " << settings.clients - signedIn << " clients could not sign in\n";
        return false;
    }

    std::atomic<std::int64_t> budget{settings.maxSpins};
    const auto started = std::chrono::steady_clock::now();
    // The bound may be a fraction such as 0.5, so it is converted from seconds in a double to the
    // clock's own ticks.
    const auto deadline = started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(settings.maxSeconds));
    onEveryClient(clients, [&](LoadClient& client, std::size_t) { client.run(budget, deadline); });
    // The elapsed time is measured, not taken from the settings: the budget may run out early, and
    // a request begun just before the deadline is still finished.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    LatencyReport total;
    for (const auto& client : clients) {
        total.merge(client->report());
    }
    total.print(out, seconds, settings.clients);
    return true;
}

std::optional<SlotsLoad::Endpoint> SlotsLoad::parseLoopbackUrl(const std::string& url) {
    constexpr std::string_view kScheme = "http://";
    if (!url.starts_with(kScheme)) {
        return std::nullopt;
    }
    const std::string rest = url.substr(kScheme.size());
    // The last colon is the separator, since "[::1]:8480" has others inside the host.
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    std::string host = rest.substr(0, colon);
    if (host == "[::1]") {
        // The brackets belong to URL syntax only; the client gets the bare address.
        host = "::1";
    } else if (host != "127.0.0.1" && host != "localhost") {
        return std::nullopt;
    }
    const std::string port = rest.substr(colon + 1);
    // At most five digits keep std::stoi within int: 99999 still converts and is then refused by
    // the range test below.
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int number = std::stoi(port);
    if (number < 1 || number > 65535) {
        return std::nullopt;
    }
    return Endpoint{host, number};
}

}  // namespace tools

/*
 * Runs a game server inside the process on a database file in the data directory. Starting fills
 * the settings, builds the server and keeps it only if it comes up, so a null `server_` is how the
 * other calls recognise that nothing is running. Forced spins, faults and balances go through that
 * live server, while operator commands open the same database file by its path and need no started
 * instance.
 */
#include "app/EmbeddedServer.h"

#include <filesystem>
#include <sstream>

#include "config/BuildConfig.h"
#include "server/admin/AdminCommandLine.h"
#include "server/app/GameServer.h"
#include "server/base/Coins.h"
#include "server/base/Logger.h"
#include "server/http/FaultRule.h"
#include "server/services/SeededRandomSource.h"
#include "server/store/Store.h"
#include "server/store/players/PlayerStandingRepository.h"

namespace {

// A game on one machine needs few workers; each open keep-alive connection holds one.
constexpr int kWorkerThreads = 8;
constexpr int kReadConnections = 2;

}  // namespace

EmbeddedServer::EmbeddedServer()
    : logger_(std::make_unique<server::Logger>(server::Logger::standardError(),
                                               server::Logger::Level::Warning)) {}

EmbeddedServer::~EmbeddedServer() {
    stop();
}

bool EmbeddedServer::start(const std::string& dataDirectory, std::string& error,
                           const Options& options) {
    std::error_code ignored;
    // A failure to create the directory is not reported from here; the call also succeeds quietly
    // when the directory already exists.
    std::filesystem::create_directories(dataDirectory, ignored);
    server::GameServerSettings settings;
    settings.database = "sqlite:" + (std::filesystem::path(dataDirectory) / kDatabaseFile).string();
    settings.host = "127.0.0.1";
    // Port 0 lets the operating system pick a free port, so the address is known only after the
    // start, through baseUrl().
    settings.port = 0;
    settings.cipherPass = std::string(config::kCipherPass);
    settings.workerThreads = kWorkerThreads;
    settings.readConnections = kReadConnections;
    settings.devIdentity = server::DevIdentityAccess::LoopbackPeers;
    settings.forcedSpins = options.forcedSpins;
    if (options.outcomeSeed) {
        // Kept in a member because the server is handed the source by reference; it is declared
        // before `server_`, so it is destroyed after it.
        seededOutcomes_ = std::make_unique<server::SeededRandomSource>(*options.outcomeSeed);
        server_ =
            std::make_unique<server::GameServer>(settings, clock_, *logger_, *seededOutcomes_);
    } else {
        server_ = std::make_unique<server::GameServer>(settings, clock_, *logger_);
    }
    if (!server_->start(error)) {
        // Dropping the server that failed to start makes later calls answer "not running" and
        // baseUrl() return an empty string.
        server_.reset();
        return false;
    }
    return true;
}

bool EmbeddedServer::start(const std::string& dataDirectory, std::string& error) {
    return start(dataDirectory, error, Options());
}

bool EmbeddedServer::forceSpins(const std::string& idCode, int gid, const std::string& symbols,
                                int times, std::string& error) {
    if (!server_) {
        error = "the server is not running";
        return false;
    }
    return server_->forceSpins(idCode, gid, symbols, times, error);
}

bool EmbeddedServer::setFaults(const std::vector<server::FaultRule>& rules, std::string& error) {
    if (!server_) {
        error = "the server is not running";
        return false;
    }
    return server_->setFaults(rules, error);
}

std::optional<double> EmbeddedServer::playerCoins(const std::string& idCode) const {
    if (!server_ || !server_->store()) {
        return std::nullopt;
    }
    std::optional<double> coins;
    server_->store()->read([&](server::Transaction& transaction) {
        // Cleared on entry so that the result comes only from the latest run of this callback. The
        // stored integer is then divided down to coins: with a million micros to a coin, 2500000
        // becomes 2.5.
        coins.reset();
        if (const auto standing = server::PlayerStandingRepository::find(transaction, idCode)) {
            coins = static_cast<double>(standing->coins) /
                    static_cast<double>(server::Coins::kMicrosPerCoin);
        }
        return true;
    });
    return coins;
}

void EmbeddedServer::stop() {
    if (server_) {
        server_->stop();
        // The reset makes a second stop, such as the destructor's after an explicit one, do
        // nothing.
        server_.reset();
    }
}

std::string EmbeddedServer::baseUrl() const {
    return server_ ? server_->baseUrl() : std::string();
}

int EmbeddedServer::admin(const std::string& dataDirectory,
                          const std::vector<std::string>& arguments, std::string& output) {
    std::vector<std::string> words{
        "admin", "--db",
        "sqlite:" + (std::filesystem::path(dataDirectory) / kDatabaseFile).string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers refer to the characters held by `words`, so they are taken only once the list
    // is complete; adding a word later could move the strings and leave them dangling. The first
    // word stands where a program name would.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    std::ostringstream out;
    const GameUnixClock clock;
    const int status =
        server::AdminCommandLine::run(static_cast<int>(argv.size()), argv.data(), clock, out, out);
    output = out.str();
    return status;
}

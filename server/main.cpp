#include <csignal>
#include <cstdio>
#include <string>

#include "server/app/GameServer.h"
#include "server/app/ServerCommandLine.h"
#include "server/base/Logger.h"
#include "server/base/SystemClock.h"

// Runs one game server until SIGTERM or SIGINT, then shuts it down gracefully: the listener
// closes, requests in flight finish, the database is closed.
int main(int argc, char** argv) {
    server::ServerCommandLine commandLine = server::ServerCommandLine::parse(argc, argv);
    if (commandLine.exitCode) {
        return *commandLine.exitCode;
    }
    // Blocked before any thread starts, so that every thread inherits the mask and the signals
    // are only ever taken by sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    server::Logger logger(server::Logger::standardError(), commandLine.logLevel);
    server::GameServer gameServer(commandLine.settings, server::SystemClock::instance(), logger);
    std::string error;
    if (!gameServer.start(error)) {
        logger.error("server_start_failed", {{"error", error}});
        return 1;
    }
    int received = 0;
    sigwait(&stopSignals, &received);
    logger.info("server_stopping", {{"signal", received == SIGTERM ? "SIGTERM" : "SIGINT"}});
    gameServer.stop();
    return 0;
}

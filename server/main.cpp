#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include <sys/resource.h>

#include "server/admin/AdminCommandLine.h"
#include "server/app/GameServer.h"
#include "server/app/ServerCommandLine.h"
#include "server/base/Logger.h"
#include "server/base/SystemClock.h"

namespace {

// Every open connection is a descriptor; the usual soft limit of 1024 would stop accepting long
// before the HTTP layer's own limits do.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

// Runs one game server until SIGTERM or SIGINT, then shuts it down gracefully: the listener
// closes, requests in flight finish, the database is closed. `slots-server admin ...` runs one
// operator's command on the database instead.
int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "admin") {
        return server::AdminCommandLine::run(argc - 1, argv + 1, server::SystemClock::instance(),
                                             std::cout, std::cerr);
    }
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

    raiseDescriptorLimit();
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

/*
 * Reads the addresses from the command line, starts the proxy and then parks the main thread until
 * a stop signal arrives. The addresses are all checked before anything is served, and the stop
 * signals are blocked before the proxy is built. The exit code is 2 for a malformed address, 1
 * when the listening address cannot be bound and 0 after a signalled stop.
 */
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/slots-proxy/RoundRobinProxy.h"

// slots-proxy --listen 127.0.0.1:8480 --backend 127.0.0.1:8481 --backend 127.0.0.1:8482 ...
// Runs until SIGTERM or SIGINT.
int main(int argc, char** argv) {
    CLI::App app{"slots-proxy: round-robin HTTP proxy over several slots-server instances"};
    std::string listen = "127.0.0.1:8480";
    std::vector<std::string> backendTexts;
    // Each I/O thread waits for one backend answer at a time; idle clients hold none.
    int threads = 64;
    app.add_option("--listen", listen, "Address and port to serve, HOST:PORT")
        ->capture_default_str();
    app.add_option("--backend", backendTexts, "A slots-server instance, HOST:PORT (repeatable)")
        ->required();
    app.add_option("--threads", threads, "I/O threads (each forwards one request at a time)")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    const auto split = [](const std::string& text, tools::ProxyBackend& address) {
        const auto colon = text.rfind(':');
        if (colon == std::string::npos || colon == 0) {
            return false;
        }
        address.host = text.substr(0, colon);
        address.port = std::atoi(text.c_str() + colon + 1);
        return address.port > 0 && address.port < 65536;
    };
    tools::ProxyBackend own;
    std::vector<tools::ProxyBackend> backends(backendTexts.size());
    for (std::size_t index = 0; index < backendTexts.size(); ++index) {
        if (!split(backendTexts[index], backends[index])) {
            std::fprintf(stderr, "--backend expects HOST:PORT, not %s\n",
                         backendTexts[index].c_str());
            return 2;
        }
    }
    if (!split(listen, own)) {
        std::fprintf(stderr, "--listen expects HOST:PORT\n");
        return 2;
    }
    // Threads inherit the signal mask of their creator, so this has to come before the proxy can
    // start any. Otherwise a signal could end the process by its default action instead of waiting
    // for sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    tools::RoundRobinProxy proxy(std::move(backends), threads);
    if (!proxy.listen(own.host, own.port).has_value()) {
        std::fprintf(stderr, "cannot listen on %s\n", listen.c_str());
        return 1;
    }
    int received = 0;
    sigwait(&stopSignals, &received);
    proxy.stop();
    return 0;
}

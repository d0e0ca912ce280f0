#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

LaunchOptions LaunchOptions::parse(int argc, char** argv) {
    LaunchOptions options;
    options.dataDirectory = defaultDataDirectory();

    CLI::App app{"Slots: a social-casino slot game"};
    std::string serverUrl;
    app.add_option("--server", serverUrl, "Game server base URL (default: embedded server)");
    app.add_option("--data-dir", options.dataDirectory, "Directory of the local player data")
        ->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        options.exitCode = app.exit(error);
        return options;
    }
    if (!serverUrl.empty()) {
        options.serverUrl = serverUrl;
    }
    return options;
}

std::string LaunchOptions::defaultDataDirectory() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        return std::string(dataHome) + "/slots";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/slots";
}

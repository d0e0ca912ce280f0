#pragma once

#include <optional>
#include <string>

// What the desktop program was asked to do on its command line.
struct LaunchOptions {
    // Server to talk to; empty means the embedded reference server is started.
    std::optional<std::string> serverUrl;
    // Writable directory of the local player store, settings and caches.
    std::string dataDirectory;
    // Set when parsing ended the run (help printed or an error); the process exits with it.
    std::optional<int> exitCode;

    // Parses `slots [--server URL] [--data-dir DIR]`; the data directory defaults to
    // $XDG_DATA_HOME/slots, else ~/.local/share/slots.
    static LaunchOptions parse(int argc, char** argv);
    static std::string defaultDataDirectory();
};

#pragma once

#include <optional>

#include "server/app/GameServerSettings.h"
#include "server/base/Logger.h"

namespace server {

// What `slots-server` was asked to do: the settings from its command line, its settings file
// (--config) and the environment.
struct ServerCommandLine {
    GameServerSettings settings;
    Logger::Level logLevel = Logger::Level::Info;
    // Set when parsing ended the run (help printed or an error); the process exits with it.
    std::optional<int> exitCode;

    // Precedence: command line, then the settings file; the cipher pass comes from
    // SLOTS_CIPHER_PASS, else the settings file ("cipher-pass"), else the built-in default, and
    // is refused on the command line, where every user of the machine could read it.
    static ServerCommandLine parse(int argc, char** argv);
};

}  // namespace server

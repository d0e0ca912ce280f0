/*
 * Calls the admin command line as a function and captures its status and both output streams, so
 * tests need no child process.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "server/admin/AdminCommandLine.h"
#include "server/base/Clock.h"

namespace server::testing {

// What one `slots-server admin ...` run printed and returned.
struct AdminRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `slots-server admin --db <database> <arguments...>` in-process.
inline AdminRun runAdmin(const std::string& database, std::vector<std::string> arguments,
                         const Clock& clock) {
    // Must come before the pointers are taken: inserting moves the strings, and a short string's
    // characters move with it. With {"audit"} the command sees four arguments.
    arguments.insert(arguments.begin(), {"admin", "--db", database});
    std::vector<char*> argv;
    argv.reserve(arguments.size());
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    std::ostringstream out;
    std::ostringstream err;
    AdminRun run;
    run.status = AdminCommandLine::run(static_cast<int>(argv.size()), argv.data(), clock, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace server::testing

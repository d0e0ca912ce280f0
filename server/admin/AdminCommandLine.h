#pragma once

#include <memory>
#include <ostream>
#include <vector>

namespace server {

class AdminCommand;
class Clock;

// `slots-server admin [--db LOCATION] COMMAND ...`: the operators' commands, run directly on the
// database through the same store as the server (a running server may share it).
class AdminCommandLine {
public:
    // argv[0] is "admin"; the exit status of the command, 2 for a command line that does not
    // parse.
    static int run(int argc, char** argv, const Clock& clock, std::ostream& out, std::ostream& err);

private:
    // Every subcommand; a new one is one more entry here.
    static std::vector<std::unique_ptr<AdminCommand>> commands();
};

}  // namespace server

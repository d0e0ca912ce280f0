#pragma once

namespace CLI {
class App;
}

namespace server {

struct AdminContext;

// One subcommand of `slots-server admin`.
class AdminCommand {
public:
    virtual ~AdminCommand() = default;

    // Declares the subcommand with its options on `admin` and returns it; the options are
    // bound to the command's members.
    virtual CLI::App* define(CLI::App& admin) = 0;
    // Runs the parsed command; the process's exit status (0 done, 1 refused or found faults).
    virtual int run(AdminContext& context) = 0;
};

}  // namespace server

#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>

namespace tools {

// Where the cipher pass comes from: the build-time pass, or with --pass-env NAME the environment
// variable NAME. A pass is never taken from the command line (it would show in process lists
// and shell histories) and never printed.
class PassSource {
public:
    explicit PassSource(CLI::App& app);

    // The pass, or nothing after telling err why (the variable is unset or the wrong length).
    std::optional<std::string> resolve(std::ostream& err) const;

private:
    std::string environmentName_;
};

}  // namespace tools

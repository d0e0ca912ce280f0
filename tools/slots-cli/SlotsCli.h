#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "tools/slots-cli/Command.h"

namespace tools {

// The slots-cli program without its process: parses a command line, runs the chosen command
// and returns the exit code, so tests can drive it with their own streams.
class SlotsCli {
public:
    SlotsCli(std::ostream& out, std::ostream& err);

    int run(int argc, const char* const* argv);

private:
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace tools

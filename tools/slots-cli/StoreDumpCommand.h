#pragma once

#include <string>

#include "tools/slots-cli/Command.h"
#include "tools/slots-cli/PassSource.h"

namespace tools {

// slots-cli store dump --data-dir DIR [--device-id ID]: prints the local player record of a
// data directory with every value decrypted, and whether its digest holds (that is, whether
// the game would load it or read it as empty). The digest is checked with the given device
// identifier, else with the desktop installation's from the directory's settings store. Reads
// only; changes nothing on disk.
class StoreDumpCommand : public Command {
public:
    StoreDumpCommand(CLI::App& app, const PassSource& pass);

    int run(std::ostream& out, std::ostream& err) const override;

private:
    const PassSource& pass_;
    std::string dataDirectory_;
    std::string deviceUID_;
};

}  // namespace tools

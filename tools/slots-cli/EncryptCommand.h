#pragma once

#include <string>

#include "tools/slots-cli/Command.h"
#include "tools/slots-cli/PassSource.h"

namespace tools {

// slots-cli encrypt TEXT: prints the Base64 cipher text of TEXT, as a request or a store value
// carries it.
class EncryptCommand : public Command {
public:
    EncryptCommand(CLI::App& app, const PassSource& pass);

    int run(std::ostream& out, std::ostream& err) const override;

private:
    const PassSource& pass_;
    std::string text_;
};

}  // namespace tools

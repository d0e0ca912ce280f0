#pragma once

#include <string>

#include "tools/slots-cli/Command.h"
#include "tools/slots-cli/PassSource.h"

namespace tools {

// slots-cli decrypt BASE64: prints the text of a request's data, an answer or a store value.
class DecryptCommand : public Command {
public:
    DecryptCommand(CLI::App& app, const PassSource& pass);

    int run(std::ostream& out, std::ostream& err) const override;

private:
    const PassSource& pass_;
    std::string base64_;
};

}  // namespace tools

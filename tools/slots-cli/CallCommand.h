#pragma once

#include <optional>
#include <string>
#include <vector>

#include "protocol/ParameterMap.h"
#include "tools/slots-cli/Command.h"
#include "tools/slots-cli/PassSource.h"

namespace tools {

// slots-cli call [--server URL] ENDPOINT key=value ...: sends one request with the game's
// envelope over libcurl, as the client does, and prints the decrypted answer. "lt" is the
// current Unix time unless given. Exit code 0 for an answer with status "ok", 2 for any other
// answer (printed too), 1 when no answer could be read.
class CallCommand : public Command {
public:
    CallCommand(CLI::App& app, const PassSource& pass);

    int run(std::ostream& out, std::ostream& err) const override;

private:
    // The parameters of the "key=value" arguments (split at the first '='), or nothing after
    // telling err which one is malformed.
    std::optional<protocol::ParameterMap> parameters(std::ostream& err) const;

    const PassSource& pass_;
    std::string server_;
    std::string endpoint_;
    std::vector<std::string> assignments_;
    double timeoutSeconds_ = 30.0;
};

}  // namespace tools

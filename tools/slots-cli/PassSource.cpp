/*
 * Adds one option to the app and turns it into a pass on demand, so the environment is read when a
 * command runs, not during parsing.
 */
#include "tools/slots-cli/PassSource.h"

#include <cstdlib>

#include "config/BuildConfig.h"

namespace tools {

PassSource::PassSource(CLI::App& app) {
    app.add_option("--pass-env", environmentName_,
                   "Take the cipher pass from this environment variable instead of the build's");
}

std::optional<std::string> PassSource::resolve(std::ostream& err) const {
    if (environmentName_.empty()) {
        return std::string(config::kCipherPass);
    }
    // Null means the variable is unset; one that is set to an empty string goes on to the length
    // check.
    const char* value = std::getenv(environmentName_.c_str());
    if (value == nullptr) {
        err << "environment variable " << environmentName_ << " is not set\n";
        return std::nullopt;
    }
    const std::string pass(value);
    if (pass.size() != config::kCipherPass.size()) {
        err << "the pass in " << environmentName_ << " must have " << config::kCipherPass.size()
            << " characters\n";
        return std::nullopt;
    }
    return pass;
}

}  // namespace tools

/*
 * Builds the parser and the commands, parses the arguments and passes control to the selected
 * command, whose result becomes the exit code.
 */
#include "tools/slots-cli/SlotsCli.h"

#include "tools/slots-cli/CallCommand.h"
#include "tools/slots-cli/DecryptCommand.h"
#include "tools/slots-cli/EncryptCommand.h"
#include "tools/slots-cli/PassSource.h"
#include "tools/slots-cli/StoreDumpCommand.h"

namespace tools {

SlotsCli::SlotsCli(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

int SlotsCli::run(int argc, const char* const* argv) {
    CLI::App app("Engineering tool of the slots game: the protocol cipher", "slots-cli");
    app.require_subcommand(1);
    // Lets an option of the app itself, such as --pass-env, also be given after the subcommand's
    // name.
    app.fallthrough();
    // Must outlive the commands, which keep a reference to it.
    PassSource pass(app);
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<EncryptCommand>(app, pass));
    commands.push_back(std::make_unique<DecryptCommand>(app, pass));
    commands.push_back(std::make_unique<CallCommand>(app, pass));
    commands.push_back(std::make_unique<StoreDumpCommand>(app, pass));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help arrives here too, as CLI11 throws it as a ParseError with exit code
        // 0.
        return app.exit(error, out_, err_);
    }
    for (const auto& command : commands) {
        if (command->isSelected()) {
            return command->run(out_, err_);
        }
    }
    return 1;
}

}  // namespace tools

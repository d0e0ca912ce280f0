/*
 * Seals one text given on the command line with the resolved pass and prints the result as a
 * single line; without a pass it exits with 1 and writes nothing to out.
 */
#include "tools/slots-cli/EncryptCommand.h"

#include "protocol/MessageCodec.h"

namespace tools {

EncryptCommand::EncryptCommand(CLI::App& app, const PassSource& pass)
    : Command(app.add_subcommand("encrypt", "Print the Base64 cipher text of TEXT")), pass_(pass) {
    subcommand_->add_option("TEXT", text_, "The text to encrypt")->required();
}

int EncryptCommand::run(std::ostream& out, std::ostream& err) const {
    const std::optional<std::string> pass = pass_.resolve(err);
    if (!pass) {
        return 1;
    }
    out << protocol::MessageCodec(*pass).seal(text_) << '\n';
    return 0;
}

}  // namespace tools

/*
 * Resolves the pass, opens the Base64 argument with a codec made from it and prints the text,
 * returning 1 if either step fails.
 */
#include "tools/slots-cli/DecryptCommand.h"

#include "protocol/MessageCodec.h"

namespace tools {

DecryptCommand::DecryptCommand(CLI::App& app, const PassSource& pass)
    : Command(app.add_subcommand("decrypt", "Print the text of a Base64 cipher text")),
      pass_(pass) {
    subcommand_->add_option("BASE64", base64_, "The cipher text, standard Base64")->required();
}

int DecryptCommand::run(std::ostream& out, std::ostream& err) const {
    const std::optional<std::string> pass = pass_.resolve(err);
    // No message is written here because resolve() was handed err for its own complaints.
    if (!pass) {
        return 1;
    }
    const std::optional<std::string> text = protocol::MessageCodec(*pass).open(base64_);
    if (!text) {
        err << "not a cipher text: bad Base64 or not a positive multiple of 16 bytes\n";
        return 1;
    }
    out << *text << '\n';
    return 0;
}

}  // namespace tools

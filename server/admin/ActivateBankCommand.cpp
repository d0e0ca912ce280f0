/*
 * Opens one player's bank from the command line. Parsing fills type_, then run passes changePlayer
 * a callback that does the work with the transaction and player id it is given, and returns either
 * the service's refusal reason or a summary line.
 */
#include "server/admin/ActivateBankCommand.h"

#include <CLI/CLI.hpp>

#include "server/admin/AdminContext.h"
#include "server/admin/AdminFormat.h"
#include "server/base/Clock.h"
#include "server/services/economy/BankService.h"

namespace server {

CLI::App* ActivateBankCommand::define(CLI::App& admin) {
    CLI::App* command = admin.add_subcommand("activate-bank", "Open a player's bank");
    addPlayerOption(*command);
    command->add_option("--type", type_, "Bank type")->check(CLI::IsMember({1, 2}))->required();
    return command;
}

int ActivateBankCommand::run(AdminContext& context) {
    // Taken once, outside the callback, so the activation time does not depend on when or how
    // often the callback runs.
    const std::int64_t now = context.clock.now();
    return changePlayer(context, [&](Transaction& transaction, std::int64_t playerId) {
        const auto bank = BankService::activate(transaction, playerId, type_, now);
        if (!bank) {
            return Outcome<std::string>::failure(bank.reason());
        }
        return Outcome<std::string>::success("player #" + std::to_string(playerId) + " bank " +
                                             std::to_string(bank->type) + " active, balance " +
                                             AdminFormat::coins(bank->balance));
    });
}

}  // namespace server

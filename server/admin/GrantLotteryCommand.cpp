/*
 * Gives a player a lottery entitlement through LotteryService, inside the callback that
 * changePlayer runs. The player is the one thing to choose, so the command has no option members
 * of its own.
 */
#include "server/admin/GrantLotteryCommand.h"

#include <CLI/CLI.hpp>

#include "server/services/economy/LotteryService.h"

namespace server {

CLI::App* GrantLotteryCommand::define(CLI::App& admin) {
    CLI::App* command =
        admin.add_subcommand("grant-lottery", "Entitle a player to one stage-2 lottery turn");
    addPlayerOption(*command);
    return command;
}

int GrantLotteryCommand::run(AdminContext& context) {
    // Captures nothing: unlike a bank activation, the grant takes no time.
    return changePlayer(context, [](Transaction& transaction, std::int64_t playerId) {
        const auto granted = LotteryService::grantEntitlement(transaction, playerId);
        if (!granted) {
            return Outcome<std::string>::failure(granted.reason());
        }
        return Outcome<std::string>::success("player #" + std::to_string(playerId) +
                                             " entitled to the stage-2 wheel");
    });
}

}  // namespace server

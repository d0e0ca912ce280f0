/*
 * Extends a player's VIP card by a number of days. The options are range-checked while parsing,
 * and run has VipService apply them within changePlayer's transaction, then reports the card that
 * came back.
 */
#include "server/admin/GrantVipCommand.h"

#include <CLI/CLI.hpp>

#include "server/admin/AdminContext.h"
#include "server/admin/AdminFormat.h"
#include "server/base/Clock.h"
#include "server/services/economy/VipService.h"

namespace server {

CLI::App* GrantVipCommand::define(CLI::App& admin) {
    CLI::App* command = admin.add_subcommand("grant-vip", "Add days to a player's VIP card");
    addPlayerOption(*command);
    command->add_option("--type", type_, "VIP type")->check(CLI::IsMember({1, 2}))->required();
    // The upper limit is the service's own constant, so the command line and the service share one
    // bound. Leaving the option out grants 30 days.
    command->add_option("--days", days_, "Days to add")
        ->check(CLI::Range(1, VipService::kLongestGrantDays))
        ->capture_default_str();
    return command;
}

int GrantVipCommand::run(AdminContext& context) {
    const std::int64_t now = context.clock.now();
    return changePlayer(context, [&](Transaction& transaction, std::int64_t playerId) {
        const auto card = VipService::grant(transaction, playerId, type_, days_, now);
        if (!card) {
            return Outcome<std::string>::failure(card.reason());
        }
        // Type and expiry are read from the returned card, so the operator sees the resulting end
        // date rather than the days asked for.
        return Outcome<std::string>::success("player #" + std::to_string(playerId) + " VIP " +
                                             std::to_string(card->type) + " active until " +
                                             AdminFormat::time(card->expiration));
    });
}

}  // namespace server

/*
 * Queues chosen symbols for a player's coming spins. The parser just requires the theme and
 * symbols and converts the numbers; run passes them on unchecked, and ForcedSpinService receives
 * them with the built-in game catalog and answers with a refusal reason or a number. Everything
 * happens in the callback given to changePlayer.
 */
#include "server/admin/ForceSpinCommand.h"

#include <CLI/CLI.hpp>

#include "server/admin/AdminContext.h"
#include "server/base/Clock.h"
#include "server/math/GameMath.h"
#include "server/services/play/ForcedSpinService.h"

namespace server {

CLI::App* ForceSpinCommand::define(CLI::App& admin) {
    CLI::App* command = admin.add_subcommand(
        "force-spin", "Queue the symbols of a player's next spins (served with --forced-spins)");
    addPlayerOption(*command);
    command->add_option("--theme", theme_, "Theme number")->required();
    command->add_option("--symbols", symbols_, "15 symbols from 0, comma-separated, top row first")
        ->required();
    command->add_option("--times", times_, "How many spins show them")->capture_default_str();
    return command;
}

int ForceSpinCommand::run(AdminContext& context) {
    const std::int64_t now = context.clock.now();
    return changePlayer(context, [&](Transaction& transaction, std::int64_t playerId) {
        // The symbols travel as the raw comma-separated text; nothing here splits or counts them.
        const auto queued = ForcedSpinService::queue(transaction, GameMath::builtIn().catalog(),
                                                     playerId, theme_, symbols_, times_, now);
        if (!queued) {
            return Outcome<std::string>::failure(queued.reason());
        }
        // The number reported is the one the service returned, not a repeat of --times.
        return Outcome<std::string>::success("player #" + std::to_string(playerId) + ": " +
                                             std::to_string(*queued) + " forced spin(s) of theme " +
                                             std::to_string(theme_) + " queued");
    });
}

}  // namespace server

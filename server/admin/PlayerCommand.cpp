/*
 * Finds the player that the --player text names and applies a change to it in one write
 * transaction, so that a derived command supplies its own options and a callback returning the
 * line to print.
 */
#include "server/admin/PlayerCommand.h"

#include <CLI/CLI.hpp>

#include "server/admin/AdminContext.h"
#include "server/admin/PlayerReference.h"
#include "server/store/Store.h"

namespace server {

void PlayerCommand::addPlayerOption(CLI::App& command) {
    command.add_option("--player", player_, PlayerReference::kHelp)->required();
}

int PlayerCommand::changePlayer(AdminContext& context, const Change& change) const {
    auto result = Outcome<std::string>::failure("store_failed");
    const bool committed = context.store.write([&](Transaction& transaction) {
        const auto playerId = PlayerReference::resolve(transaction, player_);
        result = playerId ? change(transaction, *playerId)
                          : Outcome<std::string>::failure("unknown_player");
        return static_cast<bool>(result);
    });
    // An accepted change can still fail to commit; result then holds a line rather than a reason,
    // so store_failed is reported instead.
    if (!committed || !result) {
        context.err << "refused: " << (result ? "store_failed" : result.reason()) << '\n';
        return 1;
    }
    context.out << *result << '\n';
    return 0;
}

}  // namespace server

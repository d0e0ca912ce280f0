/*
 * Pays coins to one player through the ledger, so the balance change and its explanatory row come
 * from a single call. The amount is kept as text by the parser and converted in run, before
 * changePlayer is called, so a bad amount is reported without involving the player at all.
 */
#include "server/admin/CreditCoinsCommand.h"

#include <CLI/CLI.hpp>

#include "server/admin/AdminContext.h"
#include "server/admin/AdminFormat.h"
#include "server/base/Clock.h"
#include "server/base/Coins.h"
#include "server/store/economy/Ledger.h"

namespace server {

CLI::App* CreditCoinsCommand::define(CLI::App& admin) {
    CLI::App* command = admin.add_subcommand("credit", "Pay a player coins");
    addPlayerOption(*command);
    command->add_option("--coins", coins_, "Coins, up to six decimals")->required();
    command->add_option("--note", note_, "Why (kept as the ledger row's reference)")
        ->check(CLI::Validator(
            [](const std::string& note) {
                // An empty string tells the parser that the value is valid; other text is the
                // error message. The size counts bytes, so a note in non-ASCII letters reaches the
                // limit of 64 sooner.
                return note.size() <= kLongestNote ? std::string() : "note too long";
            },
            "TEXT"));
    return command;
}

int CreditCoinsCommand::run(AdminContext& context) {
    const auto amount = Coins::parse(coins_);
    // Zero and negative amounts are refused too, so this command cannot take coins away.
    if (!amount || *amount <= 0) {
        context.err << "--coins expects a positive amount such as 5000 or 12.5\n";
        return 1;
    }
    const std::int64_t now = context.clock.now();
    return changePlayer(context, [&](Transaction& transaction, std::int64_t playerId) {
        const auto balance =
            Ledger::changeCoins(transaction, playerId, *amount, "admin_credit", note_, now);
        if (!balance) {
            return Outcome<std::string>::failure("store_failed");
        }
        return Outcome<std::string>::success("player #" + std::to_string(playerId) + " credited " +
                                             AdminFormat::coins(*amount) + ", balance " +
                                             AdminFormat::coins(*balance));
    });
}

}  // namespace server

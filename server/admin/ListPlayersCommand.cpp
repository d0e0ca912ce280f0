/*
 * Prints one page of the player directory as space-separated rows under a header line. The rows
 * are collected inside a store read and printed after it, so a failed read produces an error and
 * no partial table.
 */
#include "server/admin/ListPlayersCommand.h"

#include <CLI/CLI.hpp>
#include <vector>

#include "server/admin/AdminContext.h"
#include "server/admin/AdminFormat.h"
#include "server/store/Store.h"
#include "server/store/players/PlayerDirectory.h"

namespace server {

CLI::App* ListPlayersCommand::define(CLI::App& admin) {
    CLI::App* command = admin.add_subcommand("list-players", "List players by public number");
    // Serves for paging: passing the last number of one page as --after continues with the next.
    // The default page size is declared with the member.
    command->add_option("--after", after_, "Start after this public number")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    command->add_option("--limit", limit_, "Most players to list")
        ->check(CLI::Range(1, 10'000))
        ->capture_default_str();
    return command;
}

int ListPlayersCommand::run(AdminContext& context) {
    std::vector<PlayerSummary> players;
    const bool read = context.store.read([&](Transaction& transaction) {
        players = PlayerDirectory::list(transaction, after_, limit_);
        return true;
    });
    if (!read) {
        context.err << "refused: store_failed\n";
        return 1;
    }
    context.out << "#id id_code kind level coins last_login nickname\n";
    for (const PlayerSummary& player : players) {
        // The nickname comes last so that spaces in it cannot shift the other columns.
        context.out << '#' << player.id << ' ' << player.idCode << ' ' << player.passportType << ' '
                    << player.level << ' ' << AdminFormat::coins(player.coins) << ' '
                    << AdminFormat::time(player.lastLoginTime) << ' ' << player.nickname << '\n';
    }
    return 0;
}

}  // namespace server

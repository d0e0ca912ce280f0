/*
 * Parses the operator's command line, opens the database it names and runs the chosen subcommand.
 * Each command object declares its own options and receives the parsed values in its members, so
 * the same objects serve for define, parse and run, in that order. The exit status is the
 * command's own, 1 when the database cannot be opened, or 2 when the line does not parse.
 */
#include "server/admin/AdminCommandLine.h"

#include <CLI/CLI.hpp>
#include <string>

#include "server/admin/ActivateBankCommand.h"
#include "server/admin/AdminContext.h"
#include "server/admin/AuditLedgerCommand.h"
#include "server/admin/CreateCodeCommand.h"
#include "server/admin/CreditCoinsCommand.h"
#include "server/admin/ForceSpinCommand.h"
#include "server/admin/GrantLotteryCommand.h"
#include "server/admin/GrantVipCommand.h"
#include "server/admin/ListPlayersCommand.h"
#include "server/admin/SetLevelCommand.h"
#include "server/admin/ShowPlayerCommand.h"
#include "server/admin/TournamentCommand.h"
#include "server/app/GameServerSettings.h"
#include "server/base/Logger.h"
#include "server/store/Store.h"
#include "server/store/StoreFactory.h"

namespace server {

std::vector<std::unique_ptr<AdminCommand>> AdminCommandLine::commands() {
    std::vector<std::unique_ptr<AdminCommand>> all;
    all.push_back(std::make_unique<CreateCodeCommand>());
    all.push_back(std::make_unique<GrantVipCommand>());
    all.push_back(std::make_unique<ActivateBankCommand>());
    all.push_back(std::make_unique<GrantLotteryCommand>());
    all.push_back(std::make_unique<CreditCoinsCommand>());
    all.push_back(std::make_unique<SetLevelCommand>());
    all.push_back(std::make_unique<ForceSpinCommand>());
    all.push_back(std::make_unique<ListPlayersCommand>());
    all.push_back(std::make_unique<ShowPlayerCommand>());
    all.push_back(std::make_unique<AuditLedgerCommand>());
    all.push_back(std::make_unique<TournamentCommand>());
    return all;
}

int AdminCommandLine::run(int argc, char** argv, const Clock& clock, std::ostream& out,
                          std::ostream& err) {
    CLI::App app{"slots-server admin: operators' commands on the game database",
                 "slots-server admin"};
    // A default-constructed settings object supplies the default, so this tool and the server's
    // settings cannot drift apart.
    std::string database = GameServerSettings{}.database;
    // The server's settings file names the same database; its other keys are the server's.
    app.set_config("--config", "", "The server's settings file (its db key)");
    // Without this, a key in the settings file that is no option here would fail the parse.
    app.allow_config_extras(true);
    app.add_option("--db", database, "Database location, sqlite:PATH")->capture_default_str();
    app.require_subcommand(1);
    // Must outlive the parse and the run: the parser writes option values straight into these
    // objects.
    const auto all = commands();
    std::vector<CLI::App*> subcommands;
    for (const auto& command : all) {
        subcommands.push_back(command->define(app));
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help also arrives as an exception; exit prints it and gives 0. The
        // parser's various nonzero error codes all become 2.
        return app.exit(error, out, err) == 0 ? 0 : 2;
    }
    std::string problem;
    Logger logger(Logger::standardError(), Logger::Level::Warning);
    // Opened after parsing, so a help request or a mistyped line never touches the database.
    const auto store = StoreFactory::open(database, 1, logger, problem);
    if (!store) {
        err << "cannot open " << database << ": " << problem << '\n';
        return 1;
    }
    AdminContext context{*store, clock, out, err};
    // Both vectors were filled in the same order, so one index pairs a parsed subcommand with its
    // command.
    for (std::size_t index = 0; index < all.size(); ++index) {
        if (subcommands[index]->parsed()) {
            return all[index]->run(context);
        }
    }
    return 2;
}

}  // namespace server

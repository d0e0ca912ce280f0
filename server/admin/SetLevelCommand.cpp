/*
 * Declares the set-level options and hands changePlayer a callback that writes the level and
 * experience, so resolving the player, committing and reporting are left to the base class.
 */
#include "server/admin/SetLevelCommand.h"

#include <CLI/CLI.hpp>

#include "server/math/PlayerProgress.h"
#include "server/store/players/PlayerStandingRepository.h"

namespace server {

CLI::App* SetLevelCommand::define(CLI::App& admin) {
    CLI::App* command = admin.add_subcommand("set-level", "Put a player at a level");
    addPlayerOption(*command);
    // The parser enforces the catalogue of valid levels here, before run() is reached; run()
    // itself does no range check.
    command->add_option("--level", level_, "The level")
        ->check(CLI::Range(static_cast<int>(PlayerProgress::kFirstLevel),
                           static_cast<int>(PlayerProgress::kMaxLevel)))
        ->required();
    command->add_option("--exp", exp_, "Experience into the level")->check(CLI::NonNegativeNumber);
    return command;
}

int SetLevelCommand::run(AdminContext& context) {
    // Capturing this is enough because changePlayer has finished with the callback by the time it
    // returns.
    return changePlayer(context, [this](Transaction& transaction, std::int64_t playerId) {
        PlayerStandingRepository::setLevel(transaction, playerId, level_, exp_);
        return Outcome<std::string>::success("player #" + std::to_string(playerId) + " at level " +
                                             std::to_string(level_) + " with " +
                                             std::to_string(exp_) + " experience");
    });
}

}  // namespace server

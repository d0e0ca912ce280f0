#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "server/admin/AdminCommand.h"
#include "server/services/Outcome.h"
#include "server/store/Transaction.h"

namespace server {

// A command that changes one player named by --player.
class PlayerCommand : public AdminCommand {
protected:
    // The change for the resolved player: the line to report, or the reason it was refused.
    using Change = std::function<Outcome<std::string>(Transaction&, std::int64_t playerId)>;

    void addPlayerOption(CLI::App& command);
    // Runs the change in one write transaction, which commits only when it succeeds; reports
    // the result and returns the exit status.
    int changePlayer(AdminContext& context, const Change& change) const;

    std::string player_;
};

}  // namespace server

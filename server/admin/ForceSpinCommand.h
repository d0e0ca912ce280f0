#pragma once

#include <string>

#include "server/admin/PlayerCommand.h"

namespace server {

// `force-spin --player P --theme N --symbols S [--times K]`: queues the player's next K spins
// of theme N to show the 15 symbols S (a development switch: only a server started with
// --forced-spins plays them, and marks them as forced).
class ForceSpinCommand final : public PlayerCommand {
public:
    CLI::App* define(CLI::App& admin) override;
    int run(AdminContext& context) override;

private:
    int theme_ = 0;
    std::string symbols_;
    int times_ = 1;
};

}  // namespace server

#pragma once

#include "server/admin/PlayerCommand.h"

namespace server {

// `set-level --player P --level N`: puts the player at the start of level N, so that the themes
// and bets of that level open (support, and the headless tour's later themes).
class SetLevelCommand final : public PlayerCommand {
public:
    CLI::App* define(CLI::App& admin) override;
    int run(AdminContext& context) override;

private:
    int level_ = 1;
};

}  // namespace server

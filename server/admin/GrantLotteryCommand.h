#pragma once

#include "server/admin/PlayerCommand.h"

namespace server {

// `grant-lottery --player P`: entitles the player to one turn of the stage-2 wheel.
class GrantLotteryCommand final : public PlayerCommand {
public:
    CLI::App* define(CLI::App& admin) override;
    int run(AdminContext& context) override;
};

}  // namespace server

#pragma once

#include "server/admin/PlayerCommand.h"

namespace server {

// `activate-bank --player P --type 1|2`: opens the player's bank with its default balance.
class ActivateBankCommand final : public PlayerCommand {
public:
    CLI::App* define(CLI::App& admin) override;
    int run(AdminContext& context) override;

private:
    int type_ = 1;
};

}  // namespace server

#pragma once

#include "server/admin/PlayerCommand.h"

namespace server {

// `grant-vip --player P --type 1|2 --days N`: adds N days to the player's VIP card.
class GrantVipCommand final : public PlayerCommand {
public:
    CLI::App* define(CLI::App& admin) override;
    int run(AdminContext& context) override;

private:
    int type_ = 1;
    int days_ = 30;
};

}  // namespace server

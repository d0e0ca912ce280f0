#pragma once

#include <cstdint>

#include "server/admin/AdminCommand.h"

namespace server {

// `list-players [--after N] [--limit N]`: one line per player, by public number.
class ListPlayersCommand final : public AdminCommand {
public:
    CLI::App* define(CLI::App& admin) override;
    int run(AdminContext& context) override;

private:
    std::int64_t after_ = 0;
    std::int64_t limit_ = 50;
};

}  // namespace server

#pragma once

#include <cstdint>

#include "server/admin/PlayerCommand.h"

namespace server {

// `set-level --player P --level N [--exp E]`: puts the player at level N with E experience
// into it (default 0), so that the themes and bets of that level open (support, and the
// headless tour's later themes).
class SetLevelCommand final : public PlayerCommand {
public:
    CLI::App* define(CLI::App& admin) override;
    int run(AdminContext& context) override;

private:
    int level_ = 1;
    std::int64_t exp_ = 0;
};

}  // namespace server

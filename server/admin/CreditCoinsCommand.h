#pragma once

#include <string>

#include "server/admin/PlayerCommand.h"

namespace server {

// `credit --player P --coins C [--note TEXT]`: pays the player coins, with a ledger row whose
// reference is the note.
class CreditCoinsCommand final : public PlayerCommand {
public:
    static constexpr std::size_t kLongestNote = 64;

    CLI::App* define(CLI::App& admin) override;
    int run(AdminContext& context) override;

private:
    std::string coins_;
    std::string note_;
};

}  // namespace server

#pragma once

#include <string>

#include "server/admin/AdminCommand.h"

namespace server {

// `show-player --player P`: the player's record, VIP cards, banks, invitations and newest
// ledger rows.
class ShowPlayerCommand final : public AdminCommand {
public:
    static constexpr std::int64_t kLedgerRows = 10;

    CLI::App* define(CLI::App& admin) override;
    int run(AdminContext& context) override;

private:
    std::string player_;
};

}  // namespace server

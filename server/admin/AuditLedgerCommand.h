#pragma once

#include "server/admin/AdminCommand.h"

namespace server {

// `audit`: compares every balance with its ledger and prints each disagreement; the exit
// status is 1 when there is any.
class AuditLedgerCommand final : public AdminCommand {
public:
    CLI::App* define(CLI::App& admin) override;
    int run(AdminContext& context) override;
};

}  // namespace server

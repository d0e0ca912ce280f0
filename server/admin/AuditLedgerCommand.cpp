/*
 * Checks balances against the ledger and reports each disagreement. The audit runs inside one
 * store read that copies its findings into a local vector; printing follows once the read has
 * ended. Exit status 0 therefore means both that the read worked and that nothing disagreed.
 */
#include "server/admin/AuditLedgerCommand.h"

#include <CLI/CLI.hpp>
#include <vector>

#include "server/admin/AdminContext.h"
#include "server/admin/AdminFormat.h"
#include "server/store/Store.h"
#include "server/store/economy/Ledger.h"

namespace server {

CLI::App* AuditLedgerCommand::define(CLI::App& admin) {
    return admin.add_subcommand("audit", "Check every balance against the ledger");
}

int AuditLedgerCommand::run(AdminContext& context) {
    std::vector<LedgerMismatch> mismatches;
    const bool read = context.store.read([&](Transaction& transaction) {
        mismatches = Ledger::audit(transaction);
        return true;
    });
    // Tested before the list, because an empty list after a failed read would otherwise pass for
    // agreement.
    if (!read) {
        context.err << "refused: store_failed\n";
        return 1;
    }
    for (const LedgerMismatch& mismatch : mismatches) {
        context.out << "mismatch player #" << mismatch.playerId << ' ' << mismatch.account
                    << " balance " << AdminFormat::coins(mismatch.balance) << " ledger sum "
                    << AdminFormat::coins(mismatch.ledgerSum) << " newest row "
                    << AdminFormat::coins(mismatch.lastBalanceAfter) << '\n';
    }
    // Status 1 lets a calling script notice mismatches without reading the output.
    if (!mismatches.empty()) {
        context.out << mismatches.size() << " balance(s) disagree with the ledger\n";
        return 1;
    }
    context.out << "every balance agrees with the ledger\n";
    return 0;
}

}  // namespace server

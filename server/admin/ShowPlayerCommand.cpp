/*
 * Prints one player's state as a text report for an operator. The whole report is gathered inside
 * a single read transaction: the reference is resolved to a number, the summary and the record are
 * loaded, and three helpers append their sections in order. The text goes to a buffer first and
 * reaches the operator once the read has succeeded, so a refused command leaves no partial report
 * on the output stream.
 */
#include "server/admin/ShowPlayerCommand.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "server/admin/AdminContext.h"
#include "server/admin/AdminFormat.h"
#include "server/admin/PlayerReference.h"
#include "server/store/Store.h"
#include "server/store/economy/BankRepository.h"
#include "server/store/economy/InvitationRepository.h"
#include "server/store/economy/VipRepository.h"
#include "server/store/players/PlayerDirectory.h"
#include "server/store/players/PlayerRepository.h"

namespace server {
namespace {

// Joins two sources: identity and login times come from the directory summary, balances and
// progress from the player record. Both must describe the same player, which run() ensures by
// loading them with one resolved number.
void writeRecord(std::ostream& out, const PlayerSummary& summary, const PlayerRecord& record) {
    out << "player #" << summary.id << " " << summary.idCode << " kind " << summary.passportType
        << " nickname \"" << summary.nickname << "\"\n"
        << "  joined " << AdminFormat::time(summary.joinTime) << ", last login "
        << AdminFormat::time(summary.lastLoginTime) << "\n"
        << "  coins " << AdminFormat::coins(record.coins) << ", level " << record.level << " (exp "
        << record.exp << "), status " << record.statusLevel << " (" << record.statusPoints
        << " points)\n"
        << "  daily reward " << AdminFormat::time(record.dailyRewardTime) << ", video reward "
        << AdminFormat::time(record.videoRewardTime) << ", time bonuses " << record.freeCoinCount
        << " (last " << AdminFormat::time(record.freeCoinDate) << ")\n"
        << "  rated version \"" << record.rateVersion << "\", shared version \""
        << record.shareVersion << "\" (" << AdminFormat::time(record.shareTime) << ")\n"
        << "  stage-2 lottery " << (record.lotteryEntitled ? "entitled" : "not entitled") << "\n";
}

// A player without VIP cards or banks gets no line for them, while the invitation line is always
// written.
void writeMemberships(std::ostream& out, Transaction& transaction, std::int64_t playerId) {
    for (const VipCard& card : VipRepository::list(transaction, playerId)) {
        out << "  VIP " << card.type << " until " << AdminFormat::time(card.expiration)
            << ", daily coins claimed " << AdminFormat::time(card.dailyRewardTime) << "\n";
    }
    for (const Bank& bank : BankRepository::list(transaction, playerId)) {
        out << "  bank " << bank.type << " balance " << AdminFormat::coins(bank.balance) << "\n";
    }
    // No inviter is an ordinary case, printed as "nobody"; otherwise the inviter appears as a
    // public number such as #42, a form that --player accepts too.
    const auto inviter = InvitationRepository::inviterOf(transaction, playerId);
    out << "  invited by " << (inviter ? "#" + std::to_string(*inviter) : std::string("nobody"))
        << ", friends " << InvitationRepository::acceptedCount(transaction, playerId)
        << " (rewarded " << InvitationRepository::rewardedCount(transaction, playerId) << ")\n";
}

// The heading is written even when the ledger has no rows. The rows argument caps how many entries
// are requested, and they print in the order the directory returns them.
void writeLedger(std::ostream& out, Transaction& transaction, std::int64_t playerId,
                 std::int64_t rows) {
    out << "  newest ledger rows:\n";
    for (const LedgerEntry& entry : PlayerDirectory::recentLedger(transaction, playerId, rows)) {
        out << "    " << entry.id << ' ' << AdminFormat::time(entry.createdAt) << ' '
            << entry.account << ' ' << AdminFormat::coins(entry.delta) << " -> "
            << AdminFormat::coins(entry.balanceAfter) << ' ' << entry.reason << ' '
            << entry.reference << "\n";
    }
}

}  // namespace

CLI::App* ShowPlayerCommand::define(CLI::App& admin) {
    CLI::App* command = admin.add_subcommand("show-player", "Show one player in full");
    command->add_option("--player", player_, PlayerReference::kHelp)->required();
    return command;
}

int ShowPlayerCommand::run(AdminContext& context) {
    std::ostringstream report;
    bool found = false;
    const bool read = context.store.read([&](Transaction& transaction) {
        // Emptying the buffer first means that the callback yields one complete report however
        // many times it is run.
        report.str("");
        const auto playerId = PlayerReference::resolve(transaction, player_);
        const auto summary =
            playerId ? PlayerDirectory::find(transaction, *playerId) : std::nullopt;
        const auto record =
            playerId ? PlayerRepository::load(transaction, *playerId) : std::nullopt;
        // Both halves are needed, since the helpers dereference them without checking; an
        // unresolved reference leaves both empty.
        found = summary && record;
        if (found) {
            writeRecord(report, *summary, *record);
            writeMemberships(report, transaction, *playerId);
            writeLedger(report, transaction, *playerId, kLedgerRows);
        }
        // An unknown player still counts as a successful read, which lets the code below tell it
        // apart from a store failure.
        return true;
    });
    if (!read || !found) {
        context.err << "refused: " << (read ? "unknown_player" : "store_failed") << '\n';
        return 1;
    }
    context.out << report.str();
    return 0;
}

}  // namespace server
